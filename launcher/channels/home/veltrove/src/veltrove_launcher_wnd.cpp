/*
 * Veltrove's variant of the shared hall window: a failed connect, or the loss of a link that was
 * up, ends the launcher with kExitHallLinkLost and the "disconnect" notice.
 */
#include "channels/home/veltrove/veltrove_launcher_wnd.h"

#include "channels/home/veltrove/veltrove_settings.h"
#include "core/app/app/exit_codes.h"

namespace GAMELAUNCHER {

VeltroveLauncherWnd::VeltroveLauncherWnd(LauncherWndHost* host) : HallLauncherWnd(kVeltroveWndRow, host) {}

void VeltroveLauncherWnd::OnHallConnect(const bool& ok) {
  if (ok) {
    HallLauncherWnd::OnHallConnect(ok);
    return;
  }
  ExitWithNotice(kExitHallLinkLost, L"disconnect");
}

// The start poll stops on any loss; a link that never came up leaves the window open.
void VeltroveLauncherWnd::OnHallDisconnect(const bool& wasConnected) {
  StopStartPoll();
  if (wasConnected) ExitWithNotice(kExitHallLinkLost, L"disconnect");
}

void VeltroveLauncherWnd::OnActionRetry() {
  StartRetryTimer();
  StartConnectTimeout();
}

}  // namespace GAMELAUNCHER
