#include "report/crash/run_program.h"

namespace GAMELAUNCHER {

bool RunProgram(const wchar_t* file, const wchar_t* parameters, const wchar_t* folder, const wchar_t* verb, bool show,
                DWORD idleWait) {
  SHELLEXECUTEINFOW info{};
  info.cbSize = sizeof info;
  info.fMask = SEE_MASK_NOCLOSEPROCESS;
  info.lpVerb = verb;
  info.lpFile = file;
  info.lpParameters = parameters;
  info.lpDirectory = folder;
  info.nShow = show ? SW_SHOWNORMAL : SW_HIDE;
  if (!ShellExecuteExW(&info) || !info.hProcess) return false;
  bool idle = WaitForInputIdle(info.hProcess, idleWait) == 0;
  CloseHandle(info.hProcess);
  return idle;
}

}  // namespace GAMELAUNCHER
