/*
 * Builds the table from which the launcher picks its running channel: one row per channel id, each
 * holding a factory for the channel state, a factory for the launcher window, and optionally the
 * channel's traits and hooks. Every factory is a lambda that builds a new object on each call. So
 * building the table creates no channel state or window; only the chosen row's factories are run
 * later. The two helpers in the anonymous namespace give rows a traits value in which a single
 * flag is set.
 */
#include "channel_table.h"

#include <memory>

#include "channels/halls/guangfan/guangfan_channel_state.h"
#include "channels/halls/guangfan/guangfan_settings.h"
#include "channels/halls/hall2144/game_hall_2144_channel_state.h"
#include "channels/halls/hall2144/hall2144_settings.h"
#include "channels/halls/hall2144_flash/game_hall_2144_flash_channel_state.h"
#include "channels/halls/hall2144_flash/hall2144_flash_settings.h"
#include "channels/halls/lenovo/game_hall_lenovo_channel_state.h"
#include "channels/halls/lenovo/lenovo_settings.h"
#include "channels/halls/qihoo360_engine/engine360_settings.h"
#include "channels/halls/qihoo360_engine/game360_ver2_channel_state.h"
#include "channels/halls/qihoo360_hall/game_hall360_channel_state.h"
#include "channels/halls/qihoo360_hall/hall360_settings.h"
#include "channels/halls/swjoy/swjoy_channel_state.h"
#include "channels/halls/swjoy/swjoy_settings.h"
#include "channels/halls/tencent_lobby/tencent_lobby_channel_state.h"
#include "channels/halls/tencent_lobby/tencent_lobby_settings.h"
#include "channels/halls/wangyou/wangyou_channel_state.h"
#include "channels/halls/wangyou/wangyou_settings.h"
#include "channels/halls/xinyou173/xinyou173_channel_state.h"
#include "channels/halls/xinyou173/xinyou173_settings.h"
#include "channels/home/dravon_web/dravon_web_channel_state.h"
#include "channels/home/dravon_web/dravon_web_settings.h"
#include "channels/home/dravonpc/dravonpc_channel_state.h"
#include "channels/home/dravonpc/dravonpc_settings.h"
#include "channels/home/dvt3/dvt3_channel_state.h"
#include "channels/home/dvt3/dvt3_settings.h"
#include "channels/home/kovex/kovex_channel_state.h"
#include "channels/home/kovex/kovex_settings.h"
#include "channels/home/mobile_game/mobile_game_channel_state.h"
#include "channels/home/mobile_game/mobile_game_settings.h"
#include "channels/home/veltrove/veltrove_channel_state.h"
#include "channels/home/veltrove/veltrove_settings.h"
#include "channels/shared/windows/hall_launcher_wnd.h"
#include "channels/store/dmm/dmm_lobby_channel_state.h"
#include "channels/store/dmm/dmm_settings.h"
#include "channels/store/epic/epic_channel_state.h"
#include "channels/store/epic/epic_launcher_wnd.h"
#include "channels/store/epic/epic_relaunch.h"
#include "channels/store/epic/epic_settings.h"
#include "channels/store/mg/mg_channel_state.h"
#include "channels/store/mg/mg_launcher_wnd.h"
#include "channels/store/ms_store/microsoft_store_channel_state.h"
#include "channels/store/ms_store/ms_store_settings.h"
#include "channels/store/publisher/pelmor_channel_state.h"
#include "channels/store/publisher/pelmor_launcher_wnd.h"
#include "channels/store/r2games/r2games_channel_state.h"
#include "channels/store/r2games/r2games_settings.h"
#include "channels/store/steam/steam_channel_state.h"
#include "channels/store/steam/steam_launcher_wnd.h"

namespace GAMELAUNCHER {
namespace {

// The channels whose player logs in on a page of the browser library.
ChannelTraits BrowserModeTraits() {
  // Starts from a default-constructed ChannelTraits, so every field other than browserMode keeps
  // its default; a row that needs a second flag needs a helper of its own.
  ChannelTraits traits;
  // Only four rows use this: WangYou, Kovex, MobileGame and MicrosoftStore. All four also build
  // their window through NewHallLauncherWnd, so browser mode here is a trait of the row, not of a
  // dedicated window class.
  traits.browserMode = true;
  return traits;
}

// The platform's web halls, and the Lenovo hall, end a start-up whose login was closed or refused
// with 159.
ChannelTraits WebLoginHallTraits() {
  // As in BrowserModeTraits, the remaining fields stay at their ChannelTraits defaults, so
  // browserMode is not set by this helper.
  ChannelTraits traits;
  // Given to exactly three rows: Lenovo, DravonWeb and DvT3. Every other row keeps the default
  // value of this flag.
  traits.refusedLoginIsResult = true;
  return traits;
}

}  // namespace

// One entry per channel id. An op_id without an entry fails the start-up: the process returns 151.
ChannelTable LauncherChannelTable() {
  // There are 24 rows. Four windows are classes of their own (Epic, Steam, Mg, PelMor). The rest
  // come from NewHallLauncherWnd with the channel's row constant, and TencentLobby, Veltrove,
  // DravonPc and R2Games also pass the window part of their link rules. kMgChannelId and
  // kMgOtherChannelId build the same state and window types, so the two ids behave alike. Epic is
  // the only row with a hook, RelaunchInEpic. Where ChannelTraits() and ChannelHooks() are spelled
  // out, they carry the same default-constructed values a row would get from ChannelTraits() and
  // ChannelHooks() anywhere else. Adding a channel means adding a row here, along with includes
  // for its state and settings headers.
  return {
      {kEpicChannelId, [] { return std::make_unique<EpicChannelState>(); },
       [] { return std::make_unique<EpicLauncherWnd>(); }, ChannelTraits(), ChannelHooks{RelaunchInEpic}},
      {kSteamChannelId, [] { return std::make_unique<SteamChannelState>(); },
       [] { return std::make_unique<SteamLauncherWnd>(); }},
      {kMgChannelId, [] { return std::make_unique<MgChannelState>(); },
       [] { return std::make_unique<MgLauncherWnd>(); }},
      {kMgOtherChannelId, [] { return std::make_unique<MgChannelState>(); },
       [] { return std::make_unique<MgLauncherWnd>(); }},
      {kTencentLobbyChannelId, [] { return std::make_unique<TencentLobbyChannelState>(); },
       [] { return NewHallLauncherWnd(kTencentLobbyWndRow, kTencentLobbyLinkRules.window); }, ChannelTraits(),
       ChannelHooks()},
      {kHall2144ChannelId, [] { return std::make_unique<GameHall2144ChannelState>(); },
       [] { return NewHallLauncherWnd(kHall2144WndRow); }},
      {kHall2144FlashChannelId, [] { return std::make_unique<GameHall2144FlashChannelState>(); },
       [] { return NewHallLauncherWnd(kHall2144FlashWndRow); }},
      {kLenovoChannelId, [] { return std::make_unique<GameHallLenovoChannelState>(); },
       [] { return NewHallLauncherWnd(kLenovoWndRow); }, WebLoginHallTraits()},
      {kXinYou173ChannelId, [] { return std::make_unique<XinYou173ChannelState>(); },
       [] { return NewHallLauncherWnd(kXinYou173WndRow); }, ChannelTraits(), ChannelHooks()},
      {kGameHall360ChannelId, [] { return std::make_unique<GameHall360ChannelState>(); },
       [] { return NewHallLauncherWnd(kGameHall360WndRow); }},
      {kGame360Ver2ChannelId, [] { return std::make_unique<Game360Ver2ChannelState>(); },
       [] { return NewHallLauncherWnd(kGame360Ver2WndRow); }},
      {kGuangFanChannelId, [] { return std::make_unique<GameHallGuangFanChannelState>(); },
       [] { return NewHallLauncherWnd(kGuangFanWndRow); }, ChannelTraits(), ChannelHooks()},
      {kSwjoyChannelId, [] { return std::make_unique<GameHallSwjoyChannelState>(); },
       [] { return NewHallLauncherWnd(kSwjoyWndRow); }},
      {kWangYouChannelId, [] { return std::make_unique<WangYouChannelState>(); },
       [] { return NewHallLauncherWnd(kWangYouWndRow); }, BrowserModeTraits(), ChannelHooks()},
      {kKovexChannelId, [] { return std::make_unique<KovexChannelState>(); },
       [] { return NewHallLauncherWnd(kKovexWndRow); }, BrowserModeTraits(), ChannelHooks()},
      {kVeltroveChannelId, [] { return std::make_unique<VeltroveChannelState>(); },
       [] { return NewHallLauncherWnd(kVeltroveWndRow, kVeltroveLinkRules.window); }},
      {kDravonPcChannelId, [] { return std::make_unique<DravonPcChannelState>(); },
       [] { return NewHallLauncherWnd(kDravonPcWndRow, kDravonPcLinkRules.window); }},
      {kDravonWebChannelId, [] { return std::make_unique<GameHallDravonChannelState>(); },
       [] { return NewHallLauncherWnd(kDravonWebWndRow); }, WebLoginHallTraits()},
      {kDvT3ChannelId, [] { return std::make_unique<GameHallDvT3ChannelState>(); },
       [] { return NewHallLauncherWnd(kDvT3WndRow); }, WebLoginHallTraits()},
      {kDmmLobbyChannelId, [] { return std::make_unique<DmmLobbyChannelState>(); },
       [] { return NewHallLauncherWnd(kDmmLobbyWndRow); }},
      {kR2GamesChannelId, [] { return std::make_unique<R2GamesChannelState>(); },
       [] { return NewHallLauncherWnd(kR2GamesWndRow, kR2GamesLinkRules.window); }},
      {kMobileGameChannelId, [] { return std::make_unique<MobileGameChannelState>(); },
       [] { return NewHallLauncherWnd(kMobileGameWndRow); }, BrowserModeTraits()},
      {kPelMorChannelId, [] { return std::make_unique<PelMorChannelState>(); },
       [] { return std::make_unique<PelMorLauncherWnd>(); }},
      {kMicrosoftStoreChannelId, [] { return std::make_unique<MicrosoftStoreChannelState>(); },
       [] { return NewHallLauncherWnd(kMicrosoftStoreWndRow); }, BrowserModeTraits(), ChannelHooks()},
  };
}

}  // namespace GAMELAUNCHER
