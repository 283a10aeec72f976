// The Dravon PC hall's launcher window: the hall window of its row, always hidden. It waits for the
// hall's link with a connect timeout (exit code 157), and ends the launcher with 158 when the link
// fails before it was up, or goes while no game runs: a hidden launcher must not wait for ever.
//
// Threads: UI thread.
#pragma once

#include "channels/shared/windows/hall_launcher_wnd.h"

namespace GAMELAUNCHER {

class DravonPcLauncherWnd : public HallLauncherWnd {
 public:
  // host: null takes the application's.
  explicit DravonPcLauncherWnd(LauncherWndHost* host = nullptr);

 protected:
  void OnHallDisconnect(const bool& wasConnected) override;
  void OnActionRetry() override;
};

}  // namespace GAMELAUNCHER
