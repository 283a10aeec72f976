// The 2144 flash hall channel's own values.
#pragma once

#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kHall2144FlashChannelId[] = "3833";

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kHall2144FlashWndRow{L"GameHall2144FlashLauncherWnd",
                                                 L"XML_2144FLASH_LAUNCHER",
                                                 true,
                                                 HallPictureButtons::Images,
                                                 HallCloseKind::ReportQuit,
                                                 false,
                                                 false};

}  // namespace GAMELAUNCHER
