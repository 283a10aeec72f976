// The 2144 hall channel's own values and what the 2144 family (the 2144, 2144 flash and Lenovo
// halls) shares: custom.dat's keys and the browser engine's processes ended before a login.
#pragma once

#include <chrono>

#include "core/base/records/wnd_config_reader.h"

namespace GAMELAUNCHER {

inline constexpr char kHall2144ChannelId[] = "566";

// custom.dat of the family: the links, the login page, the button rectangles; never wnd_visible.
inline constexpr WndConfigKeys kHall2144WndConfigKeys{false, true, true};

// Before a login, copies of the browser engine still running are ended (up to this many), and the
// system is given this long to let them go.
inline constexpr wchar_t kWebEngineProcessName[] = L"qlkitWebEngine.exe";
inline constexpr int kWebEngineCopiesEnded = 3;
inline constexpr std::chrono::milliseconds kWebEngineSettle{500};

}  // namespace GAMELAUNCHER
