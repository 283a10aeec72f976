/*
 * Serves a few built-in system modules without loading any library. Each entry in the fixed table
 * pairs a module name with a small fixed handle and one exported function. The name functions
 * compare names ignoring ASCII case and return the matching handle. The handle functions match the
 * numeric handle exactly. SystemModuleExport gives out the one function of a module only when
 * asked for it by its exact name.
 */
#include "internal/process/system_modules.h"

#include <cstring>
#include <string>

#include "posix/ascii_case.h"

#include "win32/error.h"
#include "win32/os_version.h"
#include "win32/system_info.h"

namespace win32_impl {
namespace {

struct Export {
  const char* name;
  FARPROC function;
};

struct SystemModule {
  const char* name;
  ULONG_PTR handle;  // far below any address dlopen hands out
  Export exported;   // the one function programs look up in it
};

template <typename Function>
FARPROC AsFarProc(Function function) {
  return reinterpret_cast<FARPROC>(function);
}

// kernel32.dll and kernelbase.dll export the same function but keep distinct handles, so each can
// be told apart by handle.
const SystemModule kModules[] = {
    {"kernel32.dll", 0x1000, {"GetNativeSystemInfo", AsFarProc(&GetNativeSystemInfo)}},
    {"kernelbase.dll", 0x1010, {"GetNativeSystemInfo", AsFarProc(&GetNativeSystemInfo)}},
    {"ntdll.dll", 0x1020, {"RtlGetVersion", AsFarProc(&RtlGetVersion)}},
};

const SystemModule* FindByName(const std::string& name) {
  for (const SystemModule& module : kModules) {
    if (posix::AsciiEqualNoCase<char>(name, module.name)) return &module;
  }
  return nullptr;
}

const SystemModule* FindByHandle(HMODULE handle) {
  for (const SystemModule& module : kModules) {
    if (reinterpret_cast<ULONG_PTR>(handle) == module.handle) return &module;
  }
  return nullptr;
}

}  // namespace

bool IsSystemModuleName(const std::string& name) { return FindByName(name) != nullptr; }

HMODULE SystemModuleHandle(const std::string& name) {
  const SystemModule* module = FindByName(name);
  return module ? reinterpret_cast<HMODULE>(module->handle) : nullptr;
}

bool IsSystemModuleHandle(HMODULE module) { return FindByHandle(module) != nullptr; }

FARPROC SystemModuleExport(HMODULE handle, const char* procName) {
  const SystemModule* module = FindByHandle(handle);
  // Values of 0xFFFF or less are ordinals rather than string pointers, so they are rejected
  // without being read.
  if (module && reinterpret_cast<UINT_PTR>(procName) > 0xFFFF) {
    // The export name is matched case-sensitively.
    if (std::strcmp(module->exported.name, procName) == 0) return module->exported.function;
  }
  // Every miss, including an unknown handle, sets ERROR_PROC_NOT_FOUND.
  SetLastError(ERROR_PROC_NOT_FOUND);
  return nullptr;
}

}  // namespace win32_impl
