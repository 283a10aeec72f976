/*
 * Implements the library calls over dlopen and dlsym. Every handle given out is recorded in a
 * process-wide table keyed by its dlopen handle, with its path and its count of unfreed loads.
 * Handles missing from that table are refused. System modules are answered by the system-module
 * calls before the table is used. The executable is registered lazily, on first use, with zero
 * loads and is never closed.
 */
#include "win32/modules.h"

#include <dlfcn.h>
#include <link.h>
#include <sys/stat.h>

#include <map>
#include <mutex>

#include "internal/process/executable_path.h"
#include "internal/process/module_search.h"
#include "internal/process/system_modules.h"
#include "internal/text/buffer_copy.h"
#include "internal/text/utf.h"
#include "win32/error.h"

namespace {

// The modules handed out, so that a stale or made-up HMODULE is refused instead of reaching dlsym.
struct Module {
  std::string path;
  int loads = 0;  // LoadLibrary calls not yet freed; 0 for one only looked up
  // The executable entry is never erased or closed, and freeing it succeeds without changing
  // anything.
  bool isExecutable = false;
};

struct ModuleTable {
  std::mutex lock;
  std::map<void*, Module> modules;
};

ModuleTable& TheTable() {
  static ModuleTable* table = new ModuleTable;  // may be used while statics are destroyed
  return *table;
}

void* HandleOf(HMODULE module) { return static_cast<void*>(module); }
HMODULE ModuleOf(void* handle) { return static_cast<HMODULE>(handle); }

void* ExecutableHandle() {
  static void* handle = [] {
    // dlopen with a null name gives the main program's handle. The static initializer registers it
    // exactly once.
    void* self = dlopen(nullptr, RTLD_NOW);
    ModuleTable& table = TheTable();
    std::lock_guard<std::mutex> guard(table.lock);
    table.modules[self] = Module{win32_impl::ExecutablePath(), 0, true};
    return self;
  }();
  return handle;
}

// The module behind a handle while it is still loaded; null handle means the executable.
bool FindModule(HMODULE module, Module& found) {
  void* handle = module ? HandleOf(module) : ExecutableHandle();
  ModuleTable& table = TheTable();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = table.modules.find(handle);
  if (it == table.modules.end()) return false;
  if (it->second.loads == 0 && !it->second.isExecutable) {
    // Only looked up, so someone else may have unloaded it since.
    void* again = dlopen(it->second.path.c_str(), RTLD_NOW | RTLD_NOLOAD);
    if (again) dlclose(again);
    // A null or different handle means the entry is stale, so it is erased.
    if (again != handle) {
      table.modules.erase(it);
      return false;
    }
  }
  found = it->second;
  return true;
}

// Used for both loads and lookups. A lookup only refreshes the path, so an entry becomes freeable
// once any load has raised its count.
void* Remember(void* handle, const std::string& path, bool load) {
  ModuleTable& table = TheTable();
  std::lock_guard<std::mutex> guard(table.lock);
  Module& module = table.modules[handle];
  module.path = path;
  if (load) ++module.loads;
  return handle;
}

bool IsRegularFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Tries, in order: a system module; a bare name that is already loaded; then each search candidate
// that is a regular file. The first existing candidate decides the outcome. If dlopen fails on it,
// later candidates are not tried and the error is ERROR_BAD_EXE_FORMAT.
HMODULE Load(const std::string& name) {
  if (HMODULE system = win32_impl::SystemModuleHandle(name)) return system;
  if (name.find('/') == std::string::npos) {
    if (auto loaded = win32_impl::FindLoadedLibrary(name)) {
      // The reference taken by NOLOAD is kept and counted as a load, so FreeLibrary later closes
      // it.
      if (void* handle = dlopen(loaded->c_str(), RTLD_NOW | RTLD_NOLOAD))
        return ModuleOf(Remember(handle, *loaded, true));
    }
  }
  for (const std::string& candidate : win32_impl::LibraryCandidates(name)) {
    if (!IsRegularFile(candidate)) continue;
    void* handle = dlopen(candidate.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      SetLastError(ERROR_BAD_EXE_FORMAT);
      return nullptr;
    }
    return ModuleOf(Remember(handle, candidate, true));
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

template <typename Char>
DWORD CopyModuleFileName(HMODULE module, Char* fileName, DWORD size) {
  // A null buffer is allowed only with size 0. The call then still checks the module, and fails
  // with ERROR_INSUFFICIENT_BUFFER when it exists.
  if (!fileName && size > 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  Module found;
  if (!FindModule(module, found)) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  if (size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  size_t copied = 0;
  size_t length = 0;
  // The narrow form copies the UTF-8 path as it is; the wide form converts it first, so the two
  // lengths can differ.
  if constexpr (sizeof(Char) == 1) {
    copied = win32_impl::CopyTerminated(found.path, fileName, size);
    length = found.path.size();
  } else {
    std::wstring wide = win32_impl::FromUtf8(found.path);
    copied = win32_impl::CopyTerminated(wide, fileName, size);
    length = wide.size();
  }
  // On truncation the result is the full buffer size: a 10-character path in a 5-element buffer
  // returns 5 with ERROR_INSUFFICIENT_BUFFER.
  if (copied < length) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  return static_cast<DWORD>(copied);
}

}  // namespace

HMODULE LoadLibraryW(LPCWSTR fileName) { return LoadLibraryExW(fileName, nullptr, 0); }

HMODULE LoadLibraryExW(LPCWSTR fileName, HANDLE file, DWORD flags) {
  // LOAD_WITH_ALTERED_SEARCH_PATH is tolerated but changes nothing. A file handle or any other
  // flag is refused.
  if (!fileName || !*fileName || file || (flags & ~LOAD_WITH_ALTERED_SEARCH_PATH) != 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return Load(win32_impl::ToUtf8(fileName));
}

BOOL FreeLibrary(HMODULE module) {
  // System module handles are never recorded, so freeing one always succeeds.
  if (win32_impl::IsSystemModuleHandle(module)) return TRUE;
  ModuleTable& table = TheTable();
  std::lock_guard<std::mutex> guard(table.lock);
  auto it = table.modules.find(HandleOf(module));
  // Handles that were only looked up cannot be freed.
  if (it == table.modules.end() || (it->second.loads == 0 && !it->second.isExecutable)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (it->second.isExecutable) return TRUE;
  dlclose(it->first);
  // Each call closes one dlopen reference. The entry is erased when the last load is freed, so
  // later use of the handle is refused.
  if (--it->second.loads == 0) table.modules.erase(it);
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
  if (win32_impl::IsSystemModuleHandle(module)) return win32_impl::SystemModuleExport(module, procName);
  Module found;
  if (!FindModule(module, found)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Small values are ordinals, which shared libraries do not have.
  if (reinterpret_cast<UINT_PTR>(procName) <= 0xFFFF) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  // A null module searches the executable, matching FindModule.
  void* handle = module ? HandleOf(module) : ExecutableHandle();
  void* symbol = dlsym(handle, procName);
  // dlsym also searches the libraries the module uses; only the module's own exports count.
  link_map* own = nullptr;
  link_map* owner = nullptr;
  Dl_info info{};
  // The symbol counts only if dladdr1 places it in the same link map as the module itself.
  if (!symbol || dlinfo(handle, RTLD_DI_LINKMAP, &own) != 0 ||
      !dladdr1(symbol, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP) || owner != own) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(symbol);
}

HMODULE GetModuleHandleW(LPCWSTR moduleName) {
  // A null name gives the executable, which is registered on first use.
  if (!moduleName) return ModuleOf(ExecutableHandle());
  if (HMODULE system = win32_impl::SystemModuleHandle(win32_impl::ToUtf8(moduleName))) return system;
  // Only a library that is already mapped is found; the search folders are not used.
  auto path = win32_impl::FindLoadedLibrary(win32_impl::ToUtf8(moduleName));
  void* handle = path ? dlopen(path->c_str(), RTLD_NOW | RTLD_NOLOAD) : nullptr;
  if (!handle) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  dlclose(handle);  // NOLOAD took a reference; the library stays loaded by its other ones
  // Recorded with no load, so FreeLibrary refuses this handle unless LoadLibrary also returned it.
  return ModuleOf(Remember(handle, *path, false));
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR fileName, DWORD size) {
  return CopyModuleFileName(module, fileName, size);
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR fileName, DWORD size) {
  return CopyModuleFileName(module, fileName, size);
}

BOOL SetDllDirectoryW(LPCWSTR pathName) {
  // A null path restores the default search order, including the current folder.
  win32_impl::SetLibraryFolder(pathName ? std::optional<std::string>(win32_impl::ToUtf8(pathName)) : std::nullopt);
  return TRUE;
}
