#include "channels/home/dravonpc/dravonpc_launcher_wnd.h"

#include "channels/home/dravonpc/dravonpc_settings.h"
#include "core/app/app/exit_codes.h"

namespace GAMELAUNCHER {

DravonPcLauncherWnd::DravonPcLauncherWnd(LauncherWndHost* host) : HallLauncherWnd(kDravonPcWndRow, host) {}

void DravonPcLauncherWnd::OnHallDisconnect(const bool& wasConnected) {
  StopStartPoll();
  // A running game's end ends the launcher; without one nothing else would.
  if (!wasConnected || host().GetGamePid() == 0) ExitWithNotice(kExitHallLinkLost, L"disconnect");
}

void DravonPcLauncherWnd::OnActionRetry() {
  StartRetryTimer();
  StartConnectTimeout();
}

}  // namespace GAMELAUNCHER
