// What a file's version resource says (see win32/file_version.h for where it comes from).
#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win32/types.h"

namespace win32_impl {

constexpr DWORD kDefaultTranslation = 0x040904B0;  // US English, Unicode

struct VersionResource {
  std::array<WORD, 4> fileVersion{};
  std::array<WORD, 4> productVersion{};
  bool isLibrary = false;
  std::optional<DWORD> translation;                          // language << 16 | code page
  std::vector<std::pair<std::string, std::string>> strings;  // name and UTF-8 value, in order
};

// The text of a ".dvversion" section; false when it breaks the rules.
bool ParseVersionText(const std::string& text, VersionResource& resource);

// The resource of the file the caller names (a path or a bare name, see win32/file_version.h):
// ERROR_SUCCESS, or the Windows error GetFileVersionInfoSizeW reports.
DWORD FindVersionResource(const wchar_t* fileName, VersionResource& resource);

}  // namespace win32_impl
