// The KOVEX channel's own values.
#pragma once

#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kKovexChannelId[] = "3503";
// The key of the user cache.
inline constexpr char kKovexCacheKey[] = "T3wz%hkq&m8Rpe!b";
// The platform's web origin of the payment page.
inline constexpr char kKovexPayOrigin[] = "https://web.kovex.com";
// A login older than this logs in again before the game starts.
inline constexpr long long kKovexFreshLoginSeconds = 120;
inline constexpr wchar_t kKovexLogTag[] = L"[kovex hall]";

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kKovexWndRow{L"KOVEXLauncherWnd",
                                         L"XML_KOVEX_LAUNCHER",
                                         true,
                                         HallPictureButtons::None,
                                         HallCloseKind::KillGameReportQuit,
                                         false,
                                         false};

// The init.dat key of the other game id the game is told of.
inline constexpr char kKovexOtherGameIdKey[] = "op_game_id_other";

}  // namespace GAMELAUNCHER
