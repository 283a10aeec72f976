// The 360 game engine channel's own values.
#pragma once

namespace GAMELAUNCHER {

inline constexpr char kGame360Ver2ChannelId[] = "3390";
// The engine's library, beside the executable.
inline constexpr wchar_t kEngine360LibraryName[] = L"360GameEngine.dll";
// The game's request for the engine's game parameter, and the name of the answer.
inline constexpr char kBindSessionAction[] = "Game360Ver2_BindSession";

}  // namespace GAMELAUNCHER
