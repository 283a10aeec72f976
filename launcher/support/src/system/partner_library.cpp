/*
 * Holds at most one library, loaded from a full path, and frees it on destruction, move-assignment
 * or a new Load. Load checks the path, the file and every named export, and reports the first
 * failure it meets. On success it keeps the module.
 */
#include "support/system/partner_library.h"

#include <cwctype>
#include <utility>

namespace GAMELAUNCHER {
namespace {

bool IsSeparator(wchar_t c) { return c == L'/' || c == L'\\'; }

// From the root ("/x", "\\server\x") or from a drive's root ("C:\x").
bool IsFullPath(const std::wstring& path) {
  if (!path.empty() && IsSeparator(path[0])) return true;
  // A drive-relative path such as "C:x" is refused.
  return path.size() > 2 && std::iswalpha(path[0]) && path[1] == L':' && IsSeparator(path[2]);
}

}  // namespace

PartnerLibrary::~PartnerLibrary() { Free(); }

// The source is left empty, so its destructor frees nothing.
PartnerLibrary::PartnerLibrary(PartnerLibrary&& other) noexcept : module_(std::exchange(other.module_, nullptr)) {}

PartnerLibrary& PartnerLibrary::operator=(PartnerLibrary&& other) noexcept {
  if (this != &other) {
    Free();
    module_ = std::exchange(other.module_, nullptr);
  }
  return *this;
}

std::optional<PartnerLibraryFailure> PartnerLibrary::Load(const std::wstring& fullPath,
                                                          std::initializer_list<const char*> exports) {
  using Kind = PartnerLibraryFailure::Kind;
  // Any held module is freed first, so a failed Load leaves the object empty.
  Free();
  if (!IsFullPath(fullPath)) return PartnerLibraryFailure{Kind::kNotFullPath, {}, 0};
  if (!PathFileExistsW(fullPath.c_str())) return PartnerLibraryFailure{Kind::kFileMissing, {}, 0};
  // Because the path is full, LOAD_WITH_ALTERED_SEARCH_PATH makes this library's dependencies
  // resolve from its own folder.
  HMODULE module = LoadLibraryExW(fullPath.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!module) return PartnerLibraryFailure{Kind::kNotLoadable, {}, GetLastError()};
  for (const char* name : exports) {
    // The first missing export frees the module and is named in the failure.
    if (!GetProcAddress(module, name)) {
      FreeLibrary(module);
      return PartnerLibraryFailure{Kind::kExportMissing, name, 0};
    }
  }
  module_ = module;
  return std::nullopt;
}

void PartnerLibrary::Free() {
  if (module_) FreeLibrary(std::exchange(module_, nullptr));
}

}  // namespace GAMELAUNCHER
