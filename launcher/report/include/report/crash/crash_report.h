// The launcher's crash capture: a crash server beside the executable, started anew at every
// set-up, and the in-process handler that registers the custom-information entries with it.
#pragma once

#include <string>

#include "report/crash/crash_handler.h"
#include "report/crash/crash_report_params.h"

namespace GAMELAUNCHER {

// Starts the set-up on a thread owned by the process's crash capture (see crash_capture.h) and
// returns at once. The calling thread gets an alternate signal stack first.
void InitCrashReport(CrashReportParams params);

// The set-up: restarts the crash server; on the first call creates the dump folder's parent, fills
// the entries and installs the handler; on every call registers with the new server.
void InstallCrashHandler(const CrashReportParams& params);

// Ends the crash server of the pipe (waiting for it to be gone) and starts crash_watcher.exe from
// the executable's folder, hidden, waiting a bounded time for its window. Nothing happens when
// the program is missing.
void StartCrashServer(std::wstring instanceId);

// The handler's minidump callback; returns succeeded unchanged.
bool OnMinidumpWritten(const wchar_t* dumpFolder, const wchar_t* dumpId, void* context, const CrashContext* exception,
                       const void* assertion, bool succeeded);

}  // namespace GAMELAUNCHER
