// The XinYou173 hall channel's own values: its channel id, the web engine whose leftover copies it
// ends, and the sizes of the web windows it opens.
#pragma once

#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kXinYou173ChannelId[] = "17";

// The game's pages (open mode 1) and its payment page.
inline constexpr int kXinYou173PageWidth = 1200;
inline constexpr int kXinYou173PageHeight = 850;
inline constexpr int kXinYou173PageFlags = 0;
inline constexpr int kXinYou173PayWidth = 650;
inline constexpr int kXinYou173PayHeight = 438;
inline constexpr int kXinYou173PayFlags = 1;

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kXinYou173WndRow{L"XinYou173LauncherWnd",
                                             L"XML_Dravon_LAUNCHER",
                                             true,
                                             HallPictureButtons::Images,
                                             HallCloseKind::KillGameReportQuit,
                                             false,
                                             false};

}  // namespace GAMELAUNCHER
