// The Veltrove hall's launcher window: the hall window of its row, hidden, that ends the launcher
// with exit code 158 when the hall's link fails or is lost after it was up (at once while the
// window is hidden, else through the "disconnect" notice), and with 157 when a wait for the link
// passes the connect timeout.
//
// Threads: UI thread.
#pragma once

#include "channels/shared/windows/hall_launcher_wnd.h"

namespace GAMELAUNCHER {

class VeltroveLauncherWnd : public HallLauncherWnd {
 public:
  // host: null takes the application's.
  explicit VeltroveLauncherWnd(LauncherWndHost* host = nullptr);

 protected:
  void OnHallConnect(const bool& ok) override;
  void OnHallDisconnect(const bool& wasConnected) override;
  void OnActionRetry() override;
};

}  // namespace GAMELAUNCHER
