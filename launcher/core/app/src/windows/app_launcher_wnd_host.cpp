#include "core/app/app/launcher_app.h"
#include "core/app/windows/launcher_wnd_host.h"
#include "core/base/guard/instance_guard.h"

namespace GAMELAUNCHER {
namespace {

// The application keeps no game windows of its own yet: there is none to show, raise or close.
class AppHost : public LauncherWndHost {
 public:
  uint16_t GetStatus() const override { return LauncherApp::GetInstance().GetStatus(); }
  void ExitApp(bool exitNow, bool notifyChannel) override {
    LauncherApp::GetInstance().ExitApp(exitNow, notifyChannel);
  }
  bool IsGameExeInstalled() const override { return LauncherApp::GetInstance().IsGameExeInstalled(); }
  HWND GetGameWnd() const override { return nullptr; }
  void BringGameToFront() override {}
  void ShowGameWnds(bool) override {}
  void CloseGame() override {}
  void OnLauncherWndDestroyed(LauncherWndBase& window) override { LauncherApp::GetInstance().ForgetMainWnd(window); }
  std::vector<CommandRecord> TakeCommandRecords() override {
    InstanceGuard* guard = LauncherApp::GetInstance().GetInstanceGuard();
    return guard ? guard->TakeCommandRecords() : std::vector<CommandRecord>();
  }
};

}  // namespace

LauncherWndHost& AppLauncherWndHost() {
  static AppHost host;
  return host;
}

}  // namespace GAMELAUNCHER
