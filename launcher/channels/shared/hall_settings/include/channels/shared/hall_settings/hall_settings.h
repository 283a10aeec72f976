// The settings window as a page channel keeps it: at most one, opened by the page's "onSet",
// asked to close when the player enters the game, and deleted once its window is gone or with
// the channel.
//
//   HallSettings settings_;                                         // a member of the state
//   settings_.Show(loginPage, host(), config, [] { WebLoginBridge::GetInstance().ReloadLoginPage(); });
//   settings_.Close();                                              // "onIntoGame"
//
// Threads: UI thread.
#pragma once

#include <functional>
#include <memory>

#include "channels/shared/hall_settings/hall_settings_wnd.h"
#include "core/app/app/app_services.h"
#include "core/base/config/game_config.h"
#include "windows.h"

namespace GAMELAUNCHER {

class HallSettings {
 public:
  HallSettings() = default;
  // Destroys a window still open, then deletes it.
  ~HallSettings();
  HallSettings(const HallSettings&) = delete;
  HallSettings& operator=(const HallSettings&) = delete;

  // Forgets a closed window; opens one over parent when none is left ("设置", visible and
  // overlapped), then centres it and brings it to the front. False when no window could be made.
  bool Show(HWND parent, AppServices& host, std::shared_ptr<GameConfig> config, std::function<void()> reloadLoginPage);
  // Forgets a closed window; asks an open one to close.
  void Close();
  // The window kept, closed or not; null when none.
  HallSettingsWnd* window() const { return window_.get(); }

 private:
  void ForgetClosed();

  std::unique_ptr<HallSettingsWnd> window_;
};

}  // namespace GAMELAUNCHER
