// The Veltrove hall channel's own values: its id, the key it shares with the hall, the bounds of
// what the link carries and the rules of its link.
#pragma once

#include <chrono>
#include <cstddef>

#include "channels/shared/hall_link/hall_link_rules.h"
#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kVeltroveChannelId[] = "2728";
// AES-128 key of the link; the hall holds the same 16 characters.
inline constexpr char kVeltroveLinkKey[] = "vT7q2LmX9rPa4KdE";
// The most bytes of one message either way: a plain text of ours, zero-padded, and an enciphered
// message of the hall.
inline constexpr std::size_t kVeltroveMaxOutgoing = 10240;
inline constexpr std::size_t kVeltroveMaxIncoming = 65536;

// Bounds the wait for "game_exit" to be out before the launcher ends.
inline constexpr std::chrono::milliseconds kVeltroveHallExitWait{3000};

// The launcher window's action starts the program at once, whatever the link. A link that goes
// after it was up ends the launcher with its code, at once when the window is hidden; one that
// never came leaves the game to end it.
inline constexpr HallLinkRules kVeltroveLinkRules{
    L"[vtvgame hall]",
    L"[vtvgame hall] tcp connect success. ",
    L"[vtvgame hall] connect broken. ",
    true,
    HallActionGate::kStartAtOnce,
    false,
    kVeltroveHallExitWait,
    L"[vtvgame hall] game exit not confirmed sent.",
    {HallLinkReaction::kEnd, HallLinkReaction::kGoOn, HallLinkReaction::kEnd, true}};

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kVeltroveWndRow{L"VeltroveLauncherWnd",
                                            L"XML_GAMEHALL360_LAUNCHER",
                                            false,
                                            HallPictureButtons::Images,
                                            HallCloseKind::Exit,
                                            true,
                                            false};

}  // namespace GAMELAUNCHER
