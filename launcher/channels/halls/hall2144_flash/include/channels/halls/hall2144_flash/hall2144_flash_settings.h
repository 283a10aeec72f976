// The 2144 flash hall channel's own values.
#pragma once

namespace GAMELAUNCHER {

inline constexpr char kHall2144FlashChannelId[] = "3833";

}  // namespace GAMELAUNCHER
