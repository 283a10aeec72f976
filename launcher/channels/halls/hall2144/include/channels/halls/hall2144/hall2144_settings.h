// The 2144 hall channel's own values; what its family shares is in shared/hall2144_family/.
#pragma once

#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kHall2144ChannelId[] = "566";

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kHall2144WndRow{L"GameHall2144LauncherWnd",
                                            L"XML_2144_LAUNCHER",
                                            true,
                                            HallPictureButtons::Images,
                                            HallCloseKind::ReportQuit,
                                            false,
                                            false};

}  // namespace GAMELAUNCHER
