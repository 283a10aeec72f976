// The 360 game hall channel's own values.
#pragma once

#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kGameHall360ChannelId[] = "3036";
// The hall's library, beside the executable.
inline constexpr wchar_t kHall360LibraryName[] = L"360GameLauncher.dll";
// What the hall's authentication answers: the player may play, or may play and the game comes to
// the front; anything else ends the game.
inline constexpr int kHall360AuthUsable = 1;
inline constexpr int kHall360Authenticated = 2;

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kGameHall360WndRow{L"GameHall360LauncherWnd",
                                               L"XML_GAMEHALL360_LAUNCHER",
                                               false,
                                               HallPictureButtons::Images,
                                               HallCloseKind::Exit,
                                               false,
                                               false};

}  // namespace GAMELAUNCHER
