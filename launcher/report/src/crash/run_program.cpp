/*
 * Starts a program through the shell with the given verb, with its window shown or hidden. It
 * returns true only when a process handle came back and WaitForInputIdle reported success within
 * idleWait milliseconds.
 */
#include "report/crash/run_program.h"

#include "support/shell/process_launch.h"

namespace GAMELAUNCHER {

bool RunProgram(const wchar_t* file, const wchar_t* parameters, const wchar_t* folder, const wchar_t* verb, bool show,
                DWORD idleWait) {
  const OwnedHandle process = StartThroughShell(verb, file, parameters, folder, show ? SW_SHOWNORMAL : SW_HIDE);
  return process && WaitForInputIdle(process.get(), idleWait) == 0;
}

}  // namespace GAMELAUNCHER
