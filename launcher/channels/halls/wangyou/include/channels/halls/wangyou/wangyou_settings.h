// The WangYou channel's own values.
#pragma once

#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kWangYouChannelId[] = "3501";
// The key of the session records in the cache; the same as init.dat's.
inline constexpr char kWangYouCacheKey[] = "wxyzbcklrstuvdeg";
// The top-up page of the payment window.
inline constexpr char kWangYouPayUrl[] = "https://pay.wangyou.com/chooseCharacter";
// A login older than this is verified again before the game starts.
inline constexpr long long kWangYouFreshLoginSeconds = 120;
inline constexpr wchar_t kWangYouLogTag[] = L"[wangyou hall]";

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kWangYouWndRow{L"WangYouLauncherWnd",
                                           L"XML_WANGYOU_LAUNCHER",
                                           true,
                                           HallPictureButtons::None,
                                           HallCloseKind::KillGameReportQuit,
                                           false,
                                           false};

}  // namespace GAMELAUNCHER
