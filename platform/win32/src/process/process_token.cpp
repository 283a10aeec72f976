/*
 * Emulates process tokens on top of POSIX users. OpenProcessToken finds the effective user of the
 * current process or of an opened process handle. It asks IsElevated about that user and stores
 * the answer with the requested access in a TokenObject. GetTokenInformation answers
 * TokenElevation and TokenPrivileges from that stored flag alone, and picks one of two fixed
 * privilege lists for the second. Answer carries out the usual two-call pattern: it reports the
 * needed size and copies only when the buffer is large enough.
 */
#include "win32/process_token.h"

#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "internal/kernel/handle_table.h"
#include "internal/process/elevation.h"
#include "internal/process/process_object.h"
#include "win32/error.h"
#include "win32/processes.h"

namespace {

// Well-known privilege numbers.
constexpr DWORD kIncreaseQuota = 5;
constexpr DWORD kSecurity = 8;
constexpr DWORD kTakeOwnership = 9;
constexpr DWORD kLoadDriver = 10;
constexpr DWORD kSystemProfile = 11;
constexpr DWORD kSystemTime = 12;
constexpr DWORD kProfileSingleProcess = 13;
constexpr DWORD kIncreaseBasePriority = 14;
constexpr DWORD kCreatePagefile = 15;
constexpr DWORD kBackup = 17;
constexpr DWORD kRestore = 18;
constexpr DWORD kShutdown = 19;
constexpr DWORD kDebug = 20;
constexpr DWORD kSystemEnvironment = 22;
constexpr DWORD kChangeNotify = 23;
constexpr DWORD kRemoteShutdown = 24;
constexpr DWORD kUndock = 25;
constexpr DWORD kManageVolume = 28;
constexpr DWORD kImpersonate = 29;
constexpr DWORD kCreateGlobal = 30;
constexpr DWORD kIncreaseWorkingSet = 33;
constexpr DWORD kTimeZone = 34;
constexpr DWORD kCreateSymbolicLink = 35;
constexpr DWORD kDelegateSessionUserImpersonate = 36;

// Windows turns these on by default; a token's other privileges are present but off.
DWORD AttributesOf(DWORD privilege) {
  // Exactly three privileges are enabled by default; in the standard-user list only kChangeNotify
  // is among them.
  bool onByDefault = privilege == kChangeNotify || privilege == kImpersonate || privilege == kCreateGlobal;
  return onByDefault ? SE_PRIVILEGE_ENABLED | SE_PRIVILEGE_ENABLED_BY_DEFAULT : 0;
}

constexpr DWORD kStandardUser[] = {kShutdown, kChangeNotify, kUndock, kIncreaseWorkingSet, kTimeZone};

// The elevated list holds all 24 numbers declared above.
constexpr DWORD kElevatedAdministrator[] = {kIncreaseQuota,
                                            kSecurity,
                                            kTakeOwnership,
                                            kLoadDriver,
                                            kSystemProfile,
                                            kSystemTime,
                                            kProfileSingleProcess,
                                            kIncreaseBasePriority,
                                            kCreatePagefile,
                                            kBackup,
                                            kRestore,
                                            kShutdown,
                                            kDebug,
                                            kSystemEnvironment,
                                            kChangeNotify,
                                            kRemoteShutdown,
                                            kUndock,
                                            kManageVolume,
                                            kImpersonate,
                                            kCreateGlobal,
                                            kIncreaseWorkingSet,
                                            kTimeZone,
                                            kCreateSymbolicLink,
                                            kDelegateSessionUserImpersonate};

// Copies a fixed array into a vector, with the count deduced from the array's size.
template <size_t count>
std::vector<DWORD> ListOf(const DWORD (&privileges)[count]) {
  return std::vector<DWORD>(privileges, privileges + count);
}

// The elevation flag is fixed when the token is opened and does not follow later changes to the
// user.
class TokenObject : public win32_impl::HandleObject {
 public:
  TokenObject(bool elevated, DWORD access) : elevated_(elevated), access_(access) {}
  bool elevated() const { return elevated_; }
  DWORD access() const { return access_; }

 private:
  bool elevated_;
  DWORD access_;
};

// The effective user of a process from the "Uid:" line of its status (real, effective, ...).
bool EffectiveUser(DWORD processId, uid_t& user) {
  std::ifstream in("/proc/" + std::to_string(processId) + "/status");
  std::string line;
  while (std::getline(in, line)) {
    unsigned long real = 0, effective = 0;
    // The format's blanks match any run of whitespace, so tab-separated status lines parse too;
    // only the line starting "Uid:" yields two numbers, and the second one is the effective uid.
    if (std::sscanf(line.c_str(), "Uid: %lu %lu", &real, &effective) == 2) {
      user = static_cast<uid_t>(effective);
      return true;
    }
  }
  // With no Uid line, user keeps the value the caller passed in.
  return false;
}

// The needed size is written to *returnLength before the buffer check, so a caller passing no
// buffer learns how much to allocate; returnLength must not be null.
bool Answer(const void* data, DWORD size, LPVOID information, DWORD length, PDWORD returnLength, DWORD shortError) {
  *returnLength = size;
  if (!information || length < size) {
    SetLastError(shortError);
    return false;
  }
  std::memcpy(information, data, size);
  return true;
}

}  // namespace

BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, PHANDLE token) {
  if (!token) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  *token = nullptr;
  uid_t user = geteuid();
  if (process != GetCurrentProcess()) {
    auto object = win32_impl::FindHandleOf<win32_impl::ProcessObject>(process);
    if (!object) return FALSE;
    // Either query right is enough to open the token.
    if ((object->Access() & (PROCESS_QUERY_INFORMATION | PROCESS_QUERY_LIMITED_INFORMATION)) == 0) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // A process that has ended, or whose status cannot be read, is refused with
    // ERROR_ACCESS_DENIED.
    if (object->IsSignalled() || !EffectiveUser(object->Id(), user)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
  }
  *token = win32_impl::AddHandle(std::make_shared<TokenObject>(win32_impl::IsElevated(user), desiredAccess));
  return TRUE;
}

BOOL GetTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS informationClass, LPVOID information, DWORD length,
                         PDWORD returnLength) {
  auto object = win32_impl::FindHandleOf<TokenObject>(token);
  if (!object) return FALSE;
  if (!returnLength) {
    SetLastError(ERROR_NOACCESS);
    return FALSE;
  }
  if ((object->access() & TOKEN_QUERY) == 0) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (informationClass == TokenElevation) {
    TOKEN_ELEVATION elevation{object->elevated() ? 1u : 0u};
    // A short buffer gives ERROR_BAD_LENGTH here but ERROR_INSUFFICIENT_BUFFER for the
    // variable-length privilege list.
    return Answer(&elevation, sizeof elevation, information, length, returnLength, ERROR_BAD_LENGTH) ? TRUE : FALSE;
  }
  if (informationClass != TokenPrivileges) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  std::vector<DWORD> privileges = object->elevated() ? ListOf(kElevatedAdministrator) : ListOf(kStandardUser);
  // The size is the header up to the Privileges array plus one LUID_AND_ATTRIBUTES per privilege,
  // so five standard-user privileges need five records after the header.
  size_t size = offsetof(TOKEN_PRIVILEGES, Privileges) + privileges.size() * sizeof(LUID_AND_ATTRIBUTES);
  std::vector<unsigned char> bytes(size);
  DWORD count = static_cast<DWORD>(privileges.size());
  // The record is assembled byte by byte, starting with the count, because its array part is
  // longer than the declared struct.
  std::memcpy(bytes.data(), &count, sizeof count);
  for (size_t i = 0; i < privileges.size(); ++i) {
    // The privilege number goes in the LUID's low part, with the high part zero.
    LUID_AND_ATTRIBUTES entry{{privileges[i], 0}, AttributesOf(privileges[i])};
    std::memcpy(bytes.data() + offsetof(TOKEN_PRIVILEGES, Privileges) + i * sizeof entry, &entry, sizeof entry);
  }
  return Answer(bytes.data(), static_cast<DWORD>(size), information, length, returnLength, ERROR_INSUFFICIENT_BUFFER)
             ? TRUE
             : FALSE;
}
