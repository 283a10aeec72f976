// The messages every launcher window understands: three registered ones that may come from any
// process of the session (the language reload is core/base's LanguageReloadMessage), and the
// private ones through which the channel state, the instance guard and the hall links drive the
// launcher window from any thread.
#pragma once

#include "windows.h"

namespace GAMELAUNCHER {

// Hides the window.
UINT HideMessage();
// wParam non-zero shows the window, zero hides it; also what WndBase::BroadcastShow posts.
UINT ShowHideMessage();

// Private messages of the launcher windows.
constexpr UINT kRefreshMessage = 0x501;      // wParam: a RefreshMask
constexpr UINT kActivateMessage = 0x502;     // a second launch wants this one in front
constexpr UINT kCommandLineMessage = 0x503;  // command records wait in the instance guard
constexpr UINT kToFrontMessage = 0x504;
constexpr UINT kShowMessage = 0x505;        // wParam non-zero shows
constexpr UINT kHallResultMessage = 0x506;  // wParam non-zero: the hall link is up
constexpr UINT kHallLostMessage = 0x507;    // wParam non-zero: the link had been up
constexpr UINT kRetryMessage = 0x508;
constexpr UINT kCloseGameMessage = 0x510;  // wParam as kHallResultMessage

// What a refresh redraws (the low byte of its wParam). kRefreshError is a state: a refresh
// without it restores the normal layout.
constexpr int kRefreshProgress = 1;
constexpr int kRefreshStep = 2;
constexpr int kRefreshDesc = 4;
constexpr int kRefreshError = 8;

// Below this status the game is not running yet.
constexpr uint16_t kGameRunningStatus = 21;

}  // namespace GAMELAUNCHER
