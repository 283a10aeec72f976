// The R2Games launcher window: the hall window of its row, never shown again once hidden. It
// waits for the hall's login on the start poll with the connect timeout (exit code 157), and ends
// the launcher through the "disconnect" notice when the hall refuses the login or its link closes,
// before the login as after it: a launcher whose link is gone has nothing left to wait for.
//
// Threads: UI thread.
#pragma once

#include "channels/shared/windows/hall_launcher_wnd.h"

namespace GAMELAUNCHER {

class R2GamesLauncherWnd : public HallLauncherWnd {
 public:
  // host: null takes the application's.
  explicit R2GamesLauncherWnd(LauncherWndHost* host = nullptr);

 protected:
  void OnHallDisconnect(const bool& wasConnected) override;
  void OnActionRetry() override;
};

}  // namespace GAMELAUNCHER
