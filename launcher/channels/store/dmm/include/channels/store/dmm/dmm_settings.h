// The DMM lobby channel's own values: its channel id and the DMM points purchase page.
#pragma once

#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kDmmLobbyChannelId[] = "3166";
// Where a player short of DMM points buys more.
inline constexpr char kDmmPointsPurchasePage[] = "https://point.dmm.com/choice/pay?basket_service_type=my&ref=main_top";

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kDmmLobbyWndRow{L"DmmLobbyLauncherWnd",
                                            L"XML_QQLOBBY_LAUNCHER",
                                            false,
                                            HallPictureButtons::Images,
                                            HallCloseKind::Exit,
                                            false,
                                            false};

}  // namespace GAMELAUNCHER
