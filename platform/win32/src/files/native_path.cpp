/*
 * Turns a Win32 path into a native UTF-8 path that uses '/' only. TranslatePath turns backslashes
 * into '/', maps a drive-letter prefix through the drive table onto that drive's folder, and
 * rejects characters Windows forbids with CheckNames. It then resolves ".", ".." and repeated
 * separators with NormalizeNative. NativePath wraps it and sets the last error on failure, and a
 * path without a drive letter stays relative or rooted as written.
 */
#include "internal/files/native_path.h"

#include <vector>

#include "internal/files/drive_table.h"
#include "internal/text/utf.h"
#include "win32/error.h"

namespace win32_impl {
namespace {

// Control characters below 0x20 and these punctuation marks always fail; '*' and '?' are judged
// separately by CheckNames because Pattern paths may hold them.
bool IsForbidden(wchar_t c) { return c < 0x20 || c == L'<' || c == L'>' || c == L':' || c == L'"' || c == L'|'; }

// ERROR_INVALID_NAME when a name holds a character Windows refuses there.
DWORD CheckNames(const std::wstring& path, PathKind kind) {
  size_t lastName = path.find_last_of(L'/');
  lastName = lastName == std::wstring::npos ? 0 : lastName + 1;
  for (size_t i = 0; i < path.size(); ++i) {
    wchar_t c = path[i];
    bool wildcard = c == L'*' || c == L'?';
    if (IsForbidden(c) || (wildcard && (kind != PathKind::Pattern || i < lastName))) return ERROR_INVALID_NAME;
  }
  return ERROR_SUCCESS;
}

}  // namespace

bool StartsWithDriveLetter(const std::wstring& path) {
  return path.size() >= 2 && path[1] == L':' &&
         ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'));
}

std::string NormalizeNative(const std::string& path) {
  bool absolute = !path.empty() && path[0] == '/';
  bool trailing = path.size() > 1 && path.back() == '/';
  std::vector<std::string> names;
  size_t pos = 0;
  // The "<=" lets the text after the last '/' be taken as a name too, so "a/b" yields "a" and "b".
  while (pos <= path.size()) {
    size_t end = path.find('/', pos);
    if (end == std::string::npos) end = path.size();
    std::string name = path.substr(pos, end - pos);
    if (name == "..") {
      // ".." removes the name before it. With nothing to remove, or only "..", it is dropped at
      // the root of an absolute path and kept in a relative one: "../a/../../b" gives "../../b".
      if (!names.empty() && names.back() != "..") {
        names.pop_back();
      } else if (!absolute) {
        names.push_back(name);
      }
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    pos = end + 1;
  }
  std::string result = absolute ? "/" : "";
  for (size_t i = 0; i < names.size(); ++i) result += (i ? "/" : "") + names[i];
  if (result.empty()) result = ".";
  // The check stops "/" from doubling, so "/x/../" gives "/"; a relative path that empties to "."
  // with a trailing '/' becomes "./".
  if (trailing && result.back() != '/') result += '/';
  return result;
}

DWORD TranslatePath(const wchar_t* path, std::string& native, PathKind kind) {
  if (!path || !*path) return ERROR_PATH_NOT_FOUND;
  std::wstring text(path);
  for (wchar_t& c : text) {
    if (c == L'\\') c = L'/';
  }
  if (StartsWithDriveLetter(text)) {
    auto drive = FindDrive(text[0]);
    if (!drive) return ERROR_PATH_NOT_FOUND;
    // "C:foo" is taken as "C:/foo": the rest is rooted at "/" before normalizing, so ".." cannot
    // climb above the drive's folder. With folder "/home/u/c", "C:\a\..\b" becomes "/b" and then
    // "/home/u/c/b".
    std::wstring rest = text.substr(2);
    if (DWORD error = CheckNames(rest, kind)) return error;
    std::string inDrive = NormalizeNative("/" + ToUtf8(rest));
    // A drive mapped onto "/" uses the normalized rest as it is, which avoids a leading "//".
    native = drive->folder == "/" ? inDrive : drive->folder + inDrive;
    return ERROR_SUCCESS;
  }
  if (DWORD error = CheckNames(text, kind)) return error;
  native = NormalizeNative(ToUtf8(text));
  return ERROR_SUCCESS;
}

bool NativePath(const wchar_t* path, std::string& native, PathKind kind) {
  DWORD error = TranslatePath(path, native, kind);
  if (error != ERROR_SUCCESS) SetLastError(error);
  return error == ERROR_SUCCESS;
}

}  // namespace win32_impl
