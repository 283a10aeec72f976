/*
 * Gives launcher windows their host by forwarding each LauncherWndHost call to the LauncherApp
 * singleton. Calls on game windows work on the window list the app's channel context holds at the
 * moment of the call. AppLauncherWndHost hands out one function-local instance, built on its first
 * call.
 */
#include <utility>

#include "core/app/app/launcher_app.h"
#include "core/app/start/game_windows.h"
#include "core/app/windows/launcher_wnd_host.h"
#include "core/base/guard/instance_guard.h"

namespace GAMELAUNCHER {
namespace {

// The game's windows are the ones the channel context's game-start bridge found.
class AppHost : public LauncherWndHost {
 public:
  static ChannelContext& Context() { return LauncherApp::GetInstance().context(); }
  uint16_t GetStatus() const override { return LauncherApp::GetInstance().GetStatus(); }
  void ExitApp(bool exitNow, bool notifyChannel) override {
    LauncherApp::GetInstance().ExitApp(exitNow, notifyChannel);
  }
  bool IsGameExeInstalled() const override { return LauncherApp::GetInstance().IsGameExeInstalled(); }
  // Each game-window call fetches the list anew, so a window found since the last call is
  // included.
  HWND GetGameWnd() const override { return FirstGameWnd(Context().GetGameWnds()); }
  void BringGameToFront() override { BringGameWndsToFront(Context().GetGameWnds()); }
  void ShowGameWnds(bool show) override { GAMELAUNCHER::ShowGameWnds(Context().GetGameWnds(), show); }
  void CloseGame() override { GAMELAUNCHER::CloseGame(Context().GetGameWnds(), Context().GetGamePid(), false); }
  void ShowMsgBox(std::wstring title, std::wstring content, std::wstring applyText, std::wstring cancelText, HWND owner,
                  std::wstring skin, MsgBoxCallback callback, int userValue) override {
    LauncherApp::GetInstance().ShowMsgBox(std::move(title), std::move(content), std::move(applyText),
                                          std::move(cancelText), owner, std::move(skin), std::move(callback),
                                          userValue);
  }
  void OnLauncherWndDestroyed(LauncherWndBase& window) override { LauncherApp::GetInstance().ForgetMainWnd(window); }
  std::vector<CommandRecord> TakeCommandRecords() override {
    // With no instance guard there are no records to take, and an empty list is returned.
    InstanceGuard* guard = LauncherApp::GetInstance().GetInstanceGuard();
    return guard ? guard->TakeCommandRecords() : std::vector<CommandRecord>();
  }
};

}  // namespace

LauncherWndHost& AppLauncherWndHost() {
  // Initialized once even when first called from several threads at once, by the language's rules
  // for function-local statics, and shared by every caller.
  static AppHost host;
  return host;
}

}  // namespace GAMELAUNCHER
