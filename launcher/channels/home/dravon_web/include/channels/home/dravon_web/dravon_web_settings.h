// The Dravon web hall channel's id; what the web halls share is in shared/web_hall/.
#pragma once

#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kDravonWebChannelId[] = "1";

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kDravonWebWndRow{L"GameHallDravonLauncherWnd",
                                             L"XML_Dravon_LAUNCHER",
                                             true,
                                             HallPictureButtons::Images,
                                             HallCloseKind::KillGameReportQuit,
                                             false,
                                             false};

}  // namespace GAMELAUNCHER
