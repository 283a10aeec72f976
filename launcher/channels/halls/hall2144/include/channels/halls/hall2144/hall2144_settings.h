// The 2144 hall channel's own values and what the 2144 family (the 2144, 2144 flash and Lenovo
// halls) shares: custom.dat's keys and the browser engine's processes ended before a login.
#pragma once

#include <chrono>

#include "core/base/records/wnd_config_reader.h"

namespace GAMELAUNCHER {

inline constexpr char kHall2144ChannelId[] = "566";

// custom.dat of the family: the links, the login page, the button rectangles; never wnd_visible.
inline constexpr WndConfigKeys kHall2144WndConfigKeys{false, true, true};

}  // namespace GAMELAUNCHER
