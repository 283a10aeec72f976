// The 2144 hall channel's own values; what its family shares is in shared/hall2144_family/.
#pragma once

namespace GAMELAUNCHER {

inline constexpr char kHall2144ChannelId[] = "566";

}  // namespace GAMELAUNCHER
