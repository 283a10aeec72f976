/*
 * Implements ExpandEnvironmentStringsW. Each %NAME% pair is replaced by the process variable of
 * that name, taking the exact-case match first and then any case-insensitive match. LOCALAPPDATA
 * and APPDATA fall back to the shell folder paths. A name that does not resolve stays in the text
 * as written, percent signs included. The result is copied out only when it fits with its
 * terminator.
 */
#include "win32/environment_strings.h"

#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "internal/text/utf.h"
#include "posix/ascii_case.h"
#include "win32/error.h"
#include "win32/shell_folders.h"

namespace {

// The exact name first: Linux names have case, Windows names have none.
std::optional<std::string> ProcessVariable(const std::string& name) {
  if (const char* value = std::getenv(name.c_str())) return std::string(value);
  // The first environment entry whose name matches without case wins; an entry with no '=' is
  // ignored.
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string text(*entry);
    std::size_t equals = text.find('=');
    if (equals != std::string::npos && posix::AsciiEqualNoCase(text.substr(0, equals), name)) {
      return text.substr(equals + 1);
    }
  }
  return std::nullopt;
}

// The folders Windows sets these variables to, as the shell names them here.
std::optional<std::wstring> FolderVariable(const std::string& name) {
  int folder = 0;
  // Only these two names have a folder fallback; any other unresolved name gives nullopt.
  if (posix::AsciiEqualNoCase<char>(name, "LOCALAPPDATA")) {
    folder = CSIDL_LOCAL_APPDATA;
  } else if (posix::AsciiEqualNoCase<char>(name, "APPDATA")) {
    folder = CSIDL_APPDATA;
  } else {
    return std::nullopt;
  }
  wchar_t path[MAX_PATH] = {};
  if (SHGetFolderPathW(nullptr, folder, nullptr, SHGFP_TYPE_CURRENT, path) != S_OK) return std::nullopt;
  return std::wstring(path);
}

std::optional<std::wstring> VariableValue(const std::wstring& name) {
  std::string narrow = win32_impl::ToUtf8(name);
  // An empty name or one containing '=' never resolves. So "%%" stays "%%", and a name like "=C:"
  // is kept literally.
  if (name.empty() || narrow.find('=') != std::string::npos) return std::nullopt;
  if (auto value = ProcessVariable(narrow)) return win32_impl::FromUtf8(*value);
  return FolderVariable(narrow);
}

std::wstring Expand(const std::wstring& source) {
  std::wstring out;
  std::size_t at = 0;
  while (at < source.size()) {
    std::size_t open = source.find(L'%', at);
    std::size_t close = open == std::wstring::npos ? open : source.find(L'%', open + 1);
    // An unpaired '%' stops the scan, and the rest is copied as is. For "a%b", open is 1 and close
    // is npos, so the output is "a%b".
    if (close == std::wstring::npos) break;
    out.append(source, at, open - at);
    std::optional<std::wstring> value = VariableValue(source.substr(open + 1, close - open - 1));
    out.append(value ? *value : source.substr(open, close - open + 1));
    // Scanning resumes after the closing sign, and substituted values are never expanded again.
    at = close + 1;
  }
  out.append(source, at, std::wstring::npos);
  return out;
}

}  // namespace

DWORD ExpandEnvironmentStringsW(LPCWSTR source, LPWSTR destination, DWORD size) {
  // A null destination is allowed only with size 0, which is the size query.
  if (!source || (!destination && size > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::wstring expanded = Expand(source);
  // The count includes the terminator and is in wide characters, not bytes.
  DWORD needed = static_cast<DWORD>(expanded.size() + 1);
  // When the buffer is too small, nothing is written, and the larger return value tells the caller
  // what to allocate.
  if (needed <= size) {
    expanded.copy(destination, expanded.size());
    destination[expanded.size()] = L'\0';
  }
  return needed;
}
