// Running the downloaded runtime installer and waiting for it, for a bounded time and no longer
// than the caller wants.
#pragma once

#include <chrono>
#include <string>

#include "windows.h"

namespace GAMELAUNCHER {

enum class InstallerOutcome {
  kEnded,       // it ran and ended (its exit code is not looked at)
  kNotStarted,  // the shell gave no process
  kTimedOut,    // still running when the bound passed (or it could not be waited for); left running
  kStopped,     // the stop event was set while it ran; it is left running
};

// Downloaded files carry no execute permission here; the checked installer gets it for its owner
// so the shell starts it as a program instead of handing it to the document opener.
bool MarkExecutable(const std::wstring& path);
// Starts the file through the shell (no verb, no parameters, normal window) and waits until it
// ends, the bound passes or stopEvent (a manual-reset event) is set.
InstallerOutcome RunInstaller(const std::wstring& path, std::chrono::milliseconds bound, HANDLE stopEvent);

}  // namespace GAMELAUNCHER
