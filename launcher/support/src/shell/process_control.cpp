/*
 * Finds processes by executable name in a process snapshot, comparing names in ASCII lower case,
 * and ends them with exit code 0. Looking up an id accepts any owner. Killing by name only picks a
 * process whose /proc entry belongs to the effective user.
 */
#include "support/shell/process_control.h"

#include <sys/stat.h>
#include <unistd.h>

#include "posix/ascii_case.h"
#include "support/system/owned_handle.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

bool BelongsToCurrentUser(DWORD processId) {
  struct stat status {};
  // A missing or unreadable /proc entry counts as not ours.
  return stat(("/proc/" + std::to_string(processId)).c_str(), &status) == 0 && status.st_uid == geteuid();
}

// The first match after the snapshot's first entry that the filter accepts; 0 when none.
DWORD FindProcess(const wchar_t* name, bool (*accept)(DWORD)) {
  if (!name) return 0;
  const OwnedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return 0;
  const std::wstring wanted = posix::AsciiLowered(std::wstring(name));
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  DWORD found = 0;
  if (Process32FirstW(snapshot.get(), &entry)) {
    // The loop stops at the first accepted match, so one id is returned even when several
    // processes share the name.
    while (!found && Process32NextW(snapshot.get(), &entry)) {
      if (posix::AsciiLowered(std::wstring(entry.szExeFile)) == wanted && (!accept || accept(entry.th32ProcessID)))
        found = entry.th32ProcessID;
    }
  }
  return found;
}

bool Terminate(DWORD processId) {
  const OwnedHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, processId));
  return process && TerminateProcess(process.get(), 0) != FALSE;
}

}  // namespace

std::uint32_t FindProcessIdByName(const wchar_t* name) { return FindProcess(name, nullptr); }

bool KillProcessByName(const std::wstring& name) {
  DWORD processId = FindProcess(name.c_str(), BelongsToCurrentUser);
  return processId != 0 && Terminate(processId);
}

bool KillProcessById(std::uint32_t processId) { return processId != 0 && Terminate(processId); }

}  // namespace GAMELAUNCHER
