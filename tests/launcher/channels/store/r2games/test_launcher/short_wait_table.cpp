// dvLauncher's process entry with the R2Games channel as the build has it, but with waits of
// seconds instead of a minute: the heartbeat watchdog's timeout and the window's connect timeout,
// for the runs that wait them out.
#include <chrono>
#include <memory>

#include "channel_table.h"
#include "channels/shared/windows/hall_launcher_wnd.h"
#include "channels/store/r2games/r2games_channel_state.h"
#include "channels/store/r2games/r2games_settings.h"

namespace GAMELAUNCHER {
namespace {

class ShortWaitR2GamesLauncherWnd : public HallLauncherWnd {
 public:
  ShortWaitR2GamesLauncherWnd() : HallLauncherWnd(kR2GamesWndRow, kR2GamesLinkRules.window) {
    SetConnectTimeout(15000);
  }
};

R2HeartbeatTimes ShortHeartbeatTimes() {
  R2HeartbeatTimes times;
  times.interval = std::chrono::seconds(2);
  times.timeout = std::chrono::seconds(10);
  return times;
}

}  // namespace

ChannelTable LauncherChannelTable() {
  return {{kR2GamesChannelId,
           [] { return std::make_unique<R2GamesChannelState>(CommonChannelParts(), ShortHeartbeatTimes()); },
           [] { return std::make_unique<ShortWaitR2GamesLauncherWnd>(); }}};
}

}  // namespace GAMELAUNCHER
