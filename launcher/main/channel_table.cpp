#include "channel_table.h"

#include <memory>

#include "channels/halls/qihoo360_engine/engine360_settings.h"
#include "channels/halls/qihoo360_engine/game360_ver2_channel_state.h"
#include "channels/halls/qihoo360_hall/game_hall360_channel_state.h"
#include "channels/halls/qihoo360_hall/hall360_settings.h"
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
      {kGameHall360ChannelId, [] { return std::make_unique<GameHall360ChannelState>(); },
       [] { return NewHallLauncherWnd(HallWndKind::GameHall360); }},
      {kGame360Ver2ChannelId, [] { return std::make_unique<Game360Ver2ChannelState>(); },
       [] { return NewHallLauncherWnd(HallWndKind::Game360Ver2); }},
  };
}

}  // namespace GAMELAUNCHER
