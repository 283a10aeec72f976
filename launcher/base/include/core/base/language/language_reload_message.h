// The registered message that tells every launcher window, in this process and in others, that
// the UI language changed and its texts must be reloaded.
#pragma once

#include "windows.h"

namespace GAMELAUNCHER {

// Both parameters of the reload broadcast carry this value.
constexpr WPARAM kLanguageReloadWParam = 9528;
constexpr LPARAM kLanguageReloadLParam = 9528;

// Registers the message on every call (equal names give equal numbers in every process of the
// session); callers that compare it often keep the number.
UINT LanguageReloadMessage();

}  // namespace GAMELAUNCHER
