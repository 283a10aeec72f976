// The 360 game engine channel's own values.
#pragma once

#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kGame360Ver2ChannelId[] = "3390";
// The engine's library, beside the executable.
inline constexpr wchar_t kEngine360LibraryName[] = L"360GameEngine.dll";
// The game's request for the engine's game parameter, and the name of the answer.
inline constexpr char kBindSessionAction[] = "Game360Ver2_BindSession";

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kGame360Ver2WndRow{
    L"Game360Ver2LauncherWnd", L"XML_LAUNCHER", false, HallPictureButtons::None, HallCloseKind::Exit, true, false};

}  // namespace GAMELAUNCHER
