// The messages of the channel context's notify window. Worker threads post them; the UI thread
// does the work. All carry zero parameters unless said otherwise.
#pragma once

#include "windows.h"

namespace GAMELAUNCHER {

// The update's download made no progress for more than 30 s (the value of WM_LBUTTONUP; on this
// window it means only this).
constexpr UINT kDownloadStallMessage = 514;
// Start the game now.
constexpr UINT kStartGameMessage = 4025;
// The game sent messages: drain the queue.
constexpr UINT kGameMessageArrived = 4026;
// The update failed; wParam: its result code.
constexpr UINT kUpgradeFailedMessage = 4027;
// The game's window appeared.
constexpr UINT kGameStartedMessage = 4028;
// Read the game's version again and check for updates again.
constexpr UINT kVersionRecheckMessage = 4029;

// The notify window's timer that drains game messages whose wake-up was lost (timer messages are
// made when the queue is read, so a full queue cannot lose them).
constexpr UINT_PTR kGameMessageRetryTimer = 1;
constexpr UINT kGameMessageRetryMs = 500;
// How many game messages one drain runs before the UI thread turns to its other messages.
constexpr int kGameMessageBatch = 64;

}  // namespace GAMELAUNCHER
