// dvLauncher's process entry: one launcher process starts in a fixed order (browser-engine child,
// COM, instance guard, self-update, application, browser mode, skins, channel, main window), hands
// over to the message loop, and returns the exit code (exit_codes.h). Every early return happens
// before a window exists; once the application exists, every way out ends it (EndApplication).
#include "channel_table.h"
#include "core/app/app/exit_codes.h"
#include "core/app/app/launcher_app.h"
#include "core/app/app/process_entry.h"
#include "core/app/browser/browser_host.h"
#include "core/app/flow/start_flow.h"
#include "core/base/guard/instance_guard.h"
#include "support/folders/exe_paths.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kInstanceName[] = L"APP_PCGAMELAUNCHER";

// Leaving before the main loop: what the start-up began ends as after a run.
int Abandon(LauncherApp& app, int exitCode) {
  EndApplication(app);
  return exitCode;
}

int wWinMain(HINSTANCE instance) {
  if (IsBrowserChildProcess()) return RunBrowserChild(instance);
  if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return kExitComFailed;

  InstanceGuard guard(kInstanceName, GetExeDir());
  if (guard.Check() < 0) {
    guard.ForwardToFirstInstance();
    CoUninitialize();
    return kExitSecondInstance;
  }

  LauncherApp& app = LauncherApp::GetInstance();
  // First: the channel's row decides the work folder, the browser mode and the languages.
  app.context().ChooseChannel(LauncherChannelTable());
  UseStartFlow(app);
  if (app.CheckSelfUpdate()) return Abandon(app, kExitSelfUpdate);
  if (!app.Init(&guard)) return Abandon(app, kExitInitFailed);

  std::wstring cacheFolder;
  const bool browserMode = app.IsBrowserMode(cacheFolder);
  if (browserMode) {
    const bool webMenu = ReadWebMenuFlag(app.GetWorkDir(""));
    if (cacheFolder.empty() ||
        !BrowserHost::GetInstance().Load(instance, cacheFolder, Utf8ToWide(app.GetLanguage()), webMenu)) {
      MessageBoxW(nullptr, L"Login module initialization failed, please check!", L"Warning", MB_OK);
      return Abandon(app, kExitBrowserInitFailed);
    }
  }

  LoadUiResources(instance, app);
  if (!app.InitChannel(&guard)) return Abandon(app, app.InitChannelFailureCode());

  if (browserMode) {
    BrowserHost::GetInstance().RunLoop();
  } else {
    app.CreateMainWnd();
    DuiLib::CPaintManagerUI::MessageLoop();
  }
  return FinishRun(app);
}

}  // namespace
}  // namespace GAMELAUNCHER

// Linux keeps the low 8 bits of the result: -1 reads as 255, 999 as 231.
int main() { return GAMELAUNCHER::wWinMain(GetModuleHandleW(nullptr)); }
