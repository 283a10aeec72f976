#include "support/shell/process_at_path.h"

#include "support/system/owned_handle.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

// The executable path of the process; "" when it cannot be opened or read.
std::wstring ProcessPath(DWORD processId) {
  OwnedHandle process(OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, processId));
  if (!process) return L"";
  wchar_t path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameExW(process.get(), nullptr, path, MAX_PATH);
  // A path that filled the buffer may have been cut, and a cut path names some other file.
  if (length == 0 || length >= MAX_PATH - 1) return L"";
  return std::wstring(path, length);
}

}  // namespace

std::vector<std::uint32_t> KillProcessesAtPath(const std::wstring& exeName, const std::wstring& folder) {
  std::vector<std::uint32_t> ended;
  if (folder.empty()) return ended;
  const std::wstring ours = folder + exeName;
  OwnedHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return ended;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof(entry);
  for (BOOL more = Process32FirstW(snapshot.get(), &entry); more; more = Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ProcessID == 0 || exeName != entry.szExeFile) continue;
    if (ProcessPath(entry.th32ProcessID) != ours) continue;
    OwnedHandle process(OpenProcess(PROCESS_TERMINATE, FALSE, entry.th32ProcessID));
    if (process && TerminateProcess(process.get(), 0)) ended.push_back(entry.th32ProcessID);
  }
  return ended;
}

}  // namespace GAMELAUNCHER
