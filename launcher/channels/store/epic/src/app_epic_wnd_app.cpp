/*
 * Connects the Epic window's two application needs to the LauncherApp singleton. It supplies the
 * activation and command-line message ids for the instance guard.
 */
#include "channels/store/epic/epic_wnd_app.h"
#include "core/app/app/launcher_app.h"
#include "core/app/windows/window_messages.h"

namespace GAMELAUNCHER {
namespace {

class AppEpicWnd : public EpicWndApp {
 public:
  void StartProgram() override { LauncherApp::GetInstance().StartProgram(); }
  void BindInstanceWnd(HWND window) override {
    LauncherApp::GetInstance().BindInstanceWnd(window, kActivateMessage, kCommandLineMessage);
  }
};

}  // namespace

EpicWndApp& AppEpicWndApp() {
  // One object per process, built on the first call.
  static AppEpicWnd app;
  return app;
}

}  // namespace GAMELAUNCHER
