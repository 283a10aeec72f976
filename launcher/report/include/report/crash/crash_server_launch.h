// How the crash server is started: its program, its dump folder and its parameters.
//
// The server is started through ShellExecuteExW, which splits the parameters by the Windows
// command-line rules. The dump folder is one argument however it is written: when it holds a
// blank, a tab or a double quote (or is empty) it is quoted by those rules. A folder without such
// characters is written as it is, so the usual parameters stay "<pipe> <folder> ".
#pragma once

#include <string>

#include "windows.h"

namespace GAMELAUNCHER {

constexpr wchar_t kCrashPipeName[] = L"\\\\.\\pipe\\BreakpadCrashServices\\QlKitServer";
constexpr wchar_t kCrashServerProgram[] = L"crash_watcher.exe";

struct CrashServerLaunch {
  std::wstring program;     // the executable's folder + "crash_watcher.exe"
  std::wstring dumpFolder;  // where the server writes its dumps
  std::wstring parameters;  // pipe name, a blank, the dump folder as one argument, a blank
};

// exeDir and tempDir end with a separator. The dump folder is exeDir + "log/dump", or, when the
// lower-cased exeDir contains "program files", tempDir + "/" + instanceId + "_" + tickCount + "/".
// The parameters are never cut: a cut folder would name another one.
CrashServerLaunch PlanCrashServerLaunch(const std::wstring& exeDir, const std::wstring& instanceId,
                                        const std::wstring& tempDir, DWORD tickCount);

// The dump folder the crash handler is given: exeDir + "log/dump", wherever the executable lies.
std::wstring HandlerDumpFolder(const std::wstring& exeDir);

}  // namespace GAMELAUNCHER
