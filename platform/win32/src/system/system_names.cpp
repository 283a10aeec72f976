/*
 * Answers computer and user name queries from DV_WIN32_COMPUTER_NAME and DV_WIN32_USER_NAME, or
 * else from gethostname and the password entry of the effective user. The computer name is cut at
 * the first dot, upper-cased in ASCII and limited to MAX_COMPUTERNAME_LENGTH before
 * CopyComputerName applies one set of buffer rules to both character widths. GetUserNameW keeps
 * its own, slightly different size rules.
 */
#include "win32/system_names.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "internal/text/utf.h"
#include "posix/ascii_case.h"
#include "win32/error.h"

namespace {

std::string HostName() {
  if (const char* given = std::getenv("DV_WIN32_COMPUTER_NAME"); given && *given) return given;
  char name[256] = {};
  // One byte is held back and the array starts zeroed, so the name stays terminated even if
  // gethostname truncates without one.
  if (gethostname(name, sizeof name - 1) != 0) return std::string();
  return name;
}

std::wstring NetBiosName() {
  std::string host = HostName();
  // With no dot find returns npos and the whole name is kept; "box.lan" becomes "BOX".
  host = host.substr(0, host.find('.'));
  for (char& c : host) c = posix::AsciiUpper(c);
  std::wstring name = win32_impl::FromUtf8(host);
  return name.substr(0, MAX_COMPUTERNAME_LENGTH);
}

std::string UserName() {
  if (const char* given = std::getenv("DV_WIN32_USER_NAME"); given && *given) return given;
  long suggested = sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf may report no limit as -1, in which case 4096 bytes are used.
  std::vector<char> storage(suggested > 0 ? static_cast<size_t>(suggested) : 4096);
  passwd entry{};
  passwd* found = nullptr;
  // An error and a missing entry both give an empty name, which callers report as
  // ERROR_NOT_SUPPORTED.
  if (getpwuid_r(geteuid(), &entry, storage.data(), storage.size(), &found) != 0 || !found) return std::string();
  return found->pw_name;
}

template <typename Char>
BOOL CopyComputerName(const std::basic_string<Char>& name, Char* buffer, LPDWORD size) {
  if (!size || (!buffer && *size > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (name.empty()) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  // Sizes count characters including the terminator: a 5-character name needs *size of at least 6,
  // and a short buffer gets 6 back.
  if (*size < name.size() + 1) {
    *size = static_cast<DWORD>(name.size() + 1);
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return FALSE;
  }
  name.copy(buffer, name.size());
  buffer[name.size()] = Char{};
  *size = static_cast<DWORD>(name.size());
  return TRUE;
}

}  // namespace

BOOL GetComputerNameW(LPWSTR buffer, LPDWORD size) { return CopyComputerName(NetBiosName(), buffer, size); }

BOOL GetComputerNameA(LPSTR buffer, LPDWORD size) {
  // The A form measures and copies UTF-8 bytes, so a non-ASCII name needs more than its character
  // count.
  return CopyComputerName(win32_impl::ToUtf8(NetBiosName()), buffer, size);
}

BOOL GetUserNameW(LPWSTR buffer, LPDWORD size) {
  if (!size || (!buffer && *size > 0)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::wstring name = win32_impl::FromUtf8(UserName());
  if (name.empty()) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  // Unlike the computer name, the needed size including the terminator is returned both on a short
  // buffer and on success, and the short case is ERROR_INSUFFICIENT_BUFFER.
  DWORD needed = static_cast<DWORD>(name.size() + 1);
  if (*size < needed) {
    *size = needed;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  name.copy(buffer, name.size());
  buffer[name.size()] = L'\0';
  *size = needed;
  return TRUE;
}
