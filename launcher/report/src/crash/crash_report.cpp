#include "report/crash/crash_report.h"

#include <mutex>
#include <utility>

#include "report/crash/crash_capture.h"
#include "report/crash/crash_server_control.h"
#include "report/crash/crash_server_launch.h"
#include "report/crash/custom_info_entry.h"
#include "report/crash/run_program.h"
#include "support/files/directory_creation.h"
#include "support/files/file_existence.h"
#include "support/folders/exe_paths.h"
#include "support/folders/special_folders.h"
#include "windows.h"

namespace GAMELAUNCHER {

void InitCrashReport(CrashReportParams params) {
  InstallAlternateSignalStack();
  CrashCapture::Instance().StartSetUp(std::move(params));
}

void InstallCrashHandler(const CrashReportParams& params) {
  const CrashCaptureSettings settings = CrashCapture::Instance().Settings();
  StartCrashServer(params.instanceId);
  const std::wstring exeDir = GetExeDir();
  // Filled on the first set-up and kept, as every later registration sends them again.
  static CustomInfoEntries entries;
  static std::once_flag filled;
  std::call_once(filled, [&] {
    const std::wstring logFolder = exeDir + L"log/";
    if (!DirectoryExists(logFolder)) CreateDirectoryTree(logFolder);
    entries = MakeCustomInfoEntries(params);
  });
  CrashHandlerSettings handler;
  handler.dumpFolder = HandlerDumpFolder(exeDir);
  handler.callback = settings.callback;
  handler.dumpWait = settings.limits.dumpWait;
  // A later set-up has started a new server, which knows nothing of us until we register again.
  CrashHandler::Install(handler).Register(kCrashPipeName, entries, settings.limits.registrationWait);
}

void StartCrashServer(std::wstring instanceId) {
  const CrashLimits limits = CrashCapture::Instance().Settings().limits;
  const std::wstring exeDir = GetExeDir();
  if (exeDir.empty()) return;  // the program could not be found anyway
  const CrashServerLaunch launch = PlanCrashServerLaunch(exeDir, instanceId, GetTempDir(), GetTickCount());
  // The old server holds the pipe until it is gone: a new one started earlier would stop at once.
  EndCrashServer(kCrashPipeName, limits.serverEndWait);
  if (!PathFileExistsW(launch.program.c_str())) return;
  RunProgram(launch.program.c_str(), launch.parameters.c_str(), exeDir.c_str(), nullptr, false,
             static_cast<DWORD>(limits.serverReadyWait.count()));
}

bool OnMinidumpWritten(const wchar_t*, const wchar_t*, void*, const CrashContext*, const void*, bool succeeded) {
  return succeeded;
}

}  // namespace GAMELAUNCHER
