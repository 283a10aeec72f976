// The DMM lobby channel's own values: its channel id and the DMM points purchase page.
#pragma once

namespace GAMELAUNCHER {

inline constexpr char kDmmLobbyChannelId[] = "3166";
// Where a player short of DMM points buys more.
inline constexpr char kDmmPointsPurchasePage[] = "https://point.dmm.com/choice/pay?basket_service_type=my&ref=main_top";

}  // namespace GAMELAUNCHER
