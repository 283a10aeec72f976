// The R2Games channel's own values: its id, the link's fixed IV and heartbeat, the bounds of what
// the link carries, and the rules of its link.
#pragma once

#include <chrono>
#include <cstddef>

#include "channels/shared/hall_link/hall_link_rules.h"
#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kR2GamesChannelId[] = "3389";
// The IV of every payload, both ways, as 32 hex digits.
inline constexpr char kR2LinkIvHex[] = "c2a0e6b4d19f3c7a8e5b20d6f4a1c93e";
// Every frame ends with this byte; the heartbeat is "h" and the end.
inline constexpr char kR2FrameEnd = '\t';
inline constexpr char kR2Heartbeat[] = "h";
// The most bytes of one frame from the hall.
inline constexpr std::size_t kR2MaxFrame = 65536;
// Bounds the wait for "close_game" to be out before the launcher ends.
inline constexpr std::chrono::milliseconds kR2HallExitWait{3000};

// Linked once the hall has logged the player in. A link that goes before that leaves nothing to
// wait for (no link is ever tried again): the launcher ends with its code, at once when its window
// is hidden. Refused, or lost after the login, the player is told and the exit code stays; a link
// that goes after a refusal adds nothing to its notice, unless the hall logged the player in between.
inline constexpr HallLinkRules kR2GamesLinkRules{
    L"[vtvgame hall]",
    L"[vtvgame hall] tcp connect success. ",
    L"[vtvgame hall] connect broken. ",
    false,
    HallActionGate::kWaitOrEndWhenLost,
    false,
    kR2HallExitWait,
    L"[vtvgame hall] close game not confirmed sent.",
    {HallLinkReaction::kNotice, HallLinkReaction::kEnd, HallLinkReaction::kNotice, true}};

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kR2GamesWndRow{
    L"R2GamesLauncherWnd", L"XML_LAUNCHER", false, HallPictureButtons::None, HallCloseKind::Exit, true, false};

}  // namespace GAMELAUNCHER
