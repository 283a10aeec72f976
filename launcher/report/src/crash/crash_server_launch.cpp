/*
 * Plans the crash server's start: the program beside the executable, with the pipe name and the
 * quoted dump folder as its parameters.
 */
#include "report/crash/crash_server_launch.h"

#include "posix/ascii_case.h"

namespace GAMELAUNCHER {

CrashServerLaunch PlanCrashServerLaunch(const std::wstring& exeDir, const std::wstring& instanceId,
                                        const std::wstring& tempDir, DWORD tickCount) {
  CrashServerLaunch launch;
  launch.program = exeDir + kCrashServerProgram;
  launch.dumpFolder = HandlerDumpFolder(exeDir);
  // Under Program Files the user may not write beside the executable.
  if (posix::AsciiLowered(exeDir).find(L"program files") != std::wstring::npos) {
    // For example, tempDir /tmp, id abc and tick 1234 give /tmp/abc_1234/.
    launch.dumpFolder = tempDir + L"/" + instanceId + L"_" + std::to_wstring(tickCount) + L"/";
  }
  launch.parameters = std::wstring(kCrashPipeName) + L" " + win32_standin::QuoteArgument(launch.dumpFolder) + L" ";
  return launch;
}

std::wstring HandlerDumpFolder(const std::wstring& exeDir) { return exeDir + L"log/dump"; }

}  // namespace GAMELAUNCHER
