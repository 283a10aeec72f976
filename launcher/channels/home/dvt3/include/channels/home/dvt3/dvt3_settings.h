// The DvT3 hall channel's id.
#pragma once

namespace GAMELAUNCHER {

inline constexpr char kDvT3ChannelId[] = "3235";

}  // namespace GAMELAUNCHER
