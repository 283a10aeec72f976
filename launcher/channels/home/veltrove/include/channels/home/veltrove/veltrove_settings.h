// The Veltrove hall channel's own values: its id, the key it shares with the hall and the bounds
// of what the link carries.
#pragma once

#include <cstddef>

#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kVeltroveChannelId[] = "2728";
// AES-128 key of the link; the hall holds the same 16 characters.
inline constexpr char kVeltroveLinkKey[] = "vT7q2LmX9rPa4KdE";
// The most bytes of one message either way: a plain text of ours, zero-padded, and an enciphered
// message of the hall.
inline constexpr std::size_t kVeltroveMaxOutgoing = 10240;
inline constexpr std::size_t kVeltroveMaxIncoming = 65536;

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kVeltroveWndRow{L"VeltroveLauncherWnd",
                                            L"XML_GAMEHALL360_LAUNCHER",
                                            false,
                                            HallPictureButtons::Images,
                                            HallCloseKind::Exit,
                                            true,
                                            false};

}  // namespace GAMELAUNCHER
