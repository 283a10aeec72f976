// The GuangFan hall channel's own values.
#pragma once

#include <string>

#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kGuangFanChannelId[] = "3361";
// Bounds the code exchange, which runs on the UI thread before any launcher window exists.
inline constexpr int kGuangFanExchangeTimeoutSeconds = 15;
// The exchange's answer that names a page for the player to open.
inline constexpr int kGuangFanOpenPageCode = 211155;
// The frame of the login window and its title.
inline constexpr wchar_t kGuangFanLoginClass[] = L"GFLoginWnd";
inline constexpr wchar_t kGuangFanLoginTitle[] = L"碧空行纪.之远征";
// The window class of the payment window.
inline constexpr wchar_t kGuangFanPayClass[] = L"GFPayIEWnd";

// The game's login page on channel 210 of the GuangFan SDK site (the build's host and app id):
// "https://HOST/client/game/app/APPID/chan/210". Every login page, and every page the login
// lands on, begins with it.
const std::string& GuangFanLoginPrefix();

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kGuangFanWndRow{
    L"GameHallGuangFanLauncherWnd",    L"XML_LAUNCHER", true, HallPictureButtons::Images,
    HallCloseKind::KillGameReportQuit, false,           false};

}  // namespace GAMELAUNCHER
