// The Dravon PC hall channel's own values: its id and the bounds of its link and its QR image.
#pragma once

#include <chrono>
#include <cstdint>

#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kDravonPcChannelId[] = "3604";
// The most body bytes one frame of the link may announce.
inline constexpr std::uint32_t kDravonPcMaxBody = 0xA00000;
// Bounds the download of a payment's QR image.
inline constexpr int kDravonPcQrTimeoutSeconds = 10;

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kDravonPcWndRow{L"DravonPCLauncherWnd",
                                            L"XML_LAUNCHER",
                                            true,
                                            HallPictureButtons::None,
                                            HallCloseKind::KillGameReportQuit,
                                            true,
                                            false};

}  // namespace GAMELAUNCHER
