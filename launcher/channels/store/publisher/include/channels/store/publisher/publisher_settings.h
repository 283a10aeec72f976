// The publisher channel's own values: its channel id, where the SDK's configuration lies (the SDK
// resolves the relative path itself) and the messages its sign-in window takes from the SDK bridge.
#pragma once

#include "windows.h"

namespace GAMELAUNCHER {

inline constexpr char kPelMorChannelId[] = "3861";
inline constexpr char kPelMorSdkConfigPath[] = "service/pelmor-service.json";

// wParam 1: signed in (or the game login succeeded), 0: failed.
inline constexpr UINT kPelMorLoginResultMessage = 1525;
inline constexpr UINT kPelMorGameLoginResultMessage = 1527;

}  // namespace GAMELAUNCHER
