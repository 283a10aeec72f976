// The Tencent lobby channel's own values: its channel id, how long the exit waits for the lobby to
// have the last word, and the rules of its link.
#pragma once

#include <chrono>

#include "channels/shared/hall_link/hall_link_rules.h"
#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kTencentLobbyChannelId[] = "3127";
// Bounds the wait for "game_exit" to be out before the launcher ends; the link's own close gives
// up after 2 s.
inline constexpr std::chrono::milliseconds kLobbyExitWait{3000};

// Linked once the lobby's link is up; the window's notice tells of a lobby never reached, and a
// lobby lost later leaves the launcher and the game running.
inline constexpr HallLinkRules kTencentLobbyLinkRules{L"[tencent hall]",
                                                      L"[tencent hall] connect success. ",
                                                      L"[tencent hall] connect broken. ",
                                                      true,
                                                      HallActionGate::kWaitForLink,
                                                      false,
                                                      kLobbyExitWait,
                                                      L"[tencent hall] game exit not confirmed sent.",
                                                      kHallNoticeReactions};

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kTencentLobbyWndRow{L"TencentLobbyLauncherWnd",
                                                L"XML_QQLOBBY_LAUNCHER",
                                                false,
                                                HallPictureButtons::PlacedLinks,
                                                HallCloseKind::Exit,
                                                false,
                                                true};

// The init.dat key of the lobby's sandbox flag, handed to the game as it is.
inline constexpr char kQqSandboxKey[] = "qq_sandbox";

}  // namespace GAMELAUNCHER
