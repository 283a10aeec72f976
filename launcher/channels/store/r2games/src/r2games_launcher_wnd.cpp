/*
 * The R2 hall's launcher window: a lost hall shows the exit notice, and a retry restarts both the
 * retry timer and the connect timeout.
 */
#include "channels/store/r2games/r2games_launcher_wnd.h"

#include "channels/store/r2games/r2games_settings.h"

namespace GAMELAUNCHER {

R2GamesLauncherWnd::R2GamesLauncherWnd(LauncherWndHost* host) : HallLauncherWnd(kR2GamesWndRow, host) {}

void R2GamesLauncherWnd::OnHallDisconnect(const bool& /*wasConnected*/) { ShowExitNotice(L"disconnect"); }

void R2GamesLauncherWnd::OnActionRetry() {
  StartRetryTimer();
  StartConnectTimeout();
}

}  // namespace GAMELAUNCHER
