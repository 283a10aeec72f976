#include "channel_table.h"

#include <memory>

#include "channels/halls/tencent_lobby/tencent_lobby_channel_state.h"
#include "channels/halls/windows/hall_launcher_wnd.h"
#include "channels/halls/wangyou/wangyou_channel_state.h"
#include "channels/halls/wangyou/wangyou_settings.h"
#include "channels/store/epic/epic_channel_state.h"
#include "channels/store/epic/epic_launcher_wnd.h"
#include "channels/store/epic/epic_relaunch.h"
#include "channels/store/epic/epic_settings.h"

namespace GAMELAUNCHER {
namespace {

// The channels whose player logs in on a page of the browser library.
ChannelTraits BrowserModeTraits() {
  ChannelTraits traits;
  traits.browserMode = true;
  return traits;
}

}  // namespace

// One entry per channel id, in the order channels are registered. An op_id without an entry fails
// the start-up with 200.
ChannelTable LauncherChannelTable() {
  return {
      {kEpicChannelId, [] { return std::make_unique<EpicChannelState>(); },
       [] { return std::make_unique<EpicLauncherWnd>(); }, ChannelTraits(), ChannelHooks{RelaunchInEpic}},
      {kTencentLobbyChannelId, [] { return std::make_unique<TencentLobbyChannelState>(); },
       [] { return NewHallLauncherWnd(HallWndKind::TencentLobby); }, ChannelTraits(), ChannelHooks()},
      {kWangYouChannelId, [] { return std::make_unique<WangYouChannelState>(); },
       [] { return NewHallLauncherWnd(HallWndKind::WangYou); }, BrowserModeTraits(), ChannelHooks()},
  };
}

}  // namespace GAMELAUNCHER
