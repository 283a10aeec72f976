// What the 2144 family (the 2144, 2144 flash and Lenovo halls) shares of its settings.
#pragma once

#include "core/base/records/wnd_config_reader.h"

namespace GAMELAUNCHER {

// custom.dat of the family: the links, the login page, the button rectangles; never wnd_visible.
inline constexpr WndConfigKeys kHall2144WndConfigKeys{false, true, true};

}  // namespace GAMELAUNCHER
