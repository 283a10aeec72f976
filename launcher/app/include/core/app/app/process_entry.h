// The steps of the launcher's process entry (launcher/main) that stand on their own: the browser
// engine's child processes, the web-menu setting, the skins and language texts, and the tail after
// the main loop.
#pragma once

#include <string>

#include "core/app/app/launcher_app.h"
#include "windows.h"

namespace GAMELAUNCHER {

// At least four arguments (the program included), the first beginning with "--type=" (case
// counts): a child process of the browser engine.
bool IsBrowserChildCommandLine(const wchar_t* commandLine);
// IsBrowserChildCommandLine of this process's command line.
bool IsBrowserChildProcess();
// Hands the process to the browser-engine host library (a missing library is no failure); 0.
int RunBrowserChild(HINSTANCE instance);

// hardConfig.ini in the work folder has [General] web_menu_show exactly "1".
bool ReadWebMenuFlag(const std::wstring& workDir);

// The toolkit's module and the plain "res/" folder beside the executable: the skin index res.xml,
// the language list and the current language's texts.
void LoadUiResources(HINSTANCE instance, LauncherApp& app);

// The process's one end, on every way out once the application exists, before main returns: the
// application (its workers, boxes, windows and channel state: LauncherApp::End), the ad reports'
// requests, the browser host's library, the toolkit's resources, a worker handed over, then the
// log (its END line) and COM. The objects of static lifetime find nothing left to end.
void EndApplication(LauncherApp& app);

// After the main loop: joins what still runs, logs the exit code, pauses 150 ms, ends the
// application (EndApplication) and only then opens the post-exit URL. Returns the application's
// exit code.
int FinishRun(LauncherApp& app);

}  // namespace GAMELAUNCHER
