// The Swjoy hall channel's own values: its channel id, the game's place on the Swjoy site (the
// OAuth2 redirect address and tag), the login window's title, and the bound of the code exchange.
#pragma once

#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kSwjoyChannelId[] = "90";

// The redirect address is https:// + host + path; the page sends the player back there with
// "?code=".
inline constexpr char kSwjoySiteHost[] = "passport.swjoy.com";
inline constexpr char kSwjoyRedirectPath[] = "/oauth2/5686/";
inline constexpr char kSwjoyGameTag[] = "bkxjyz";

inline constexpr wchar_t kSwjoyLoginTitle[] = L"碧空行纪.之远征";

// The exchange runs on the UI thread while the player waits: a server that does not answer must
// not hold the launcher for ever.
inline constexpr int kSwjoyExchangeTimeoutSeconds = 15;

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kSwjoyWndRow{L"GameHallSwjoyLauncherWnd",
                                         L"XML_2144_LAUNCHER",
                                         true,
                                         HallPictureButtons::Images,
                                         HallCloseKind::KillGameReportQuit,
                                         false,
                                         false};

}  // namespace GAMELAUNCHER
