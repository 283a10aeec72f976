// The DvT3 hall channel's id.
#pragma once

#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kDvT3ChannelId[] = "3235";

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kDvT3WndRow{L"GameHallDvT3LauncherWnd",
                                        L"XML_Dravon_LAUNCHER",
                                        true,
                                        HallPictureButtons::Images,
                                        HallCloseKind::ReportQuit,
                                        false,
                                        false};

}  // namespace GAMELAUNCHER
