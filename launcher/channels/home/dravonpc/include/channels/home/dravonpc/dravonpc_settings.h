// The Dravon PC hall channel's own values: its id, the bounds of its link and its QR image, and
// the rules of its link.
#pragma once

#include <chrono>
#include <cstdint>

#include "channels/shared/hall_link/hall_link_rules.h"
#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kDravonPcChannelId[] = "3604";
// The most body bytes one frame of the link may announce.
inline constexpr std::uint32_t kDravonPcMaxBody = 0xA00000;
// Bounds the download of a payment's QR image.
inline constexpr int kDravonPcQrTimeoutSeconds = 10;

// Not linked, the window waits for the link, bounded, or is told the link has already failed. Its
// window is always hidden, so a link that fails before it was up, or goes while no game runs, ends
// the launcher with its code at once: nothing else would.
inline constexpr HallLinkRules kDravonPcLinkRules{
    L"[Dravongame hall]",
    L"[DravonPC hall] connect success. ",
    L"[DravonPC hall] connect broken. will be close...",
    true,
    HallActionGate::kWaitOrEndWhenLost,
    true,
    std::chrono::milliseconds(0),
    L"",
    {HallLinkReaction::kNotice, HallLinkReaction::kEnd, HallLinkReaction::kEndUnlessGameRuns, true}};

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kDravonPcWndRow{L"DravonPCLauncherWnd",
                                            L"XML_LAUNCHER",
                                            true,
                                            HallPictureButtons::None,
                                            HallCloseKind::KillGameReportQuit,
                                            true,
                                            false};

}  // namespace GAMELAUNCHER
