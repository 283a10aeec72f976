// The Tencent lobby channel's own values: its channel id and how long the exit waits for the lobby
// to have the last word.
#pragma once

#include <chrono>

#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kTencentLobbyChannelId[] = "3127";
// Bounds the wait for "game_exit" to be out before the launcher ends; the link's own close gives
// up after 2 s.
inline constexpr std::chrono::milliseconds kLobbyExitWait{3000};

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kTencentLobbyWndRow{L"TencentLobbyLauncherWnd",
                                                L"XML_QQLOBBY_LAUNCHER",
                                                false,
                                                HallPictureButtons::PlacedLinks,
                                                HallCloseKind::Exit,
                                                false,
                                                true};

// The init.dat key of the lobby's sandbox flag, handed to the game as it is.
inline constexpr char kQqSandboxKey[] = "qq_sandbox";

}  // namespace GAMELAUNCHER
