#include "channel_table.h"

#include <memory>

#include "channels/halls/swjoy/swjoy_channel_state.h"
#include "channels/halls/windows/hall_launcher_wnd.h"
#include "channels/store/epic/epic_channel_state.h"
#include "channels/store/epic/epic_launcher_wnd.h"
#include "channels/store/epic/epic_relaunch.h"
#include "channels/store/epic/epic_settings.h"

namespace GAMELAUNCHER {

// One entry per channel id, in the order channels are registered. An op_id without an entry fails
// the start-up with 200.
ChannelTable LauncherChannelTable() {
  return {
      {kEpicChannelId, [] { return std::make_unique<EpicChannelState>(); },
       [] { return std::make_unique<EpicLauncherWnd>(); }, ChannelTraits(), ChannelHooks{RelaunchInEpic}},
      {kSwjoyChannelId, [] { return std::make_unique<GameHallSwjoyChannelState>(); },
       [] { return NewHallLauncherWnd(HallWndKind::GameHallSwjoy); }},
  };
}

}  // namespace GAMELAUNCHER
