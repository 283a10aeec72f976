// The fields of a shell link and their text in a link file (format in win32/shell_link.h).
#pragma once

#include <string>

#include "win32/shell_link.h"
#include "win32/window.h"

namespace win32_impl {

constexpr size_t kLinkPathLimit = MAX_PATH - 1;
constexpr size_t kLinkInfoLimit = INFOTIPSIZE - 1;
constexpr size_t kLinkFileLimit = 64 * 1024;

struct ShellLinkFields {
  std::wstring path;
  std::wstring arguments;
  std::wstring workingDirectory;
  std::wstring iconPath;
  int iconIndex = 0;
  WORD hotkey = 0;
  std::wstring description;
  int showCmd = SW_SHOWNORMAL;
};

std::string FormatShellLink(const ShellLinkFields& fields);
// False when the text breaks the format; fields are then unchanged.
bool ParseShellLink(const std::string& text, ShellLinkFields& fields);

}  // namespace win32_impl
