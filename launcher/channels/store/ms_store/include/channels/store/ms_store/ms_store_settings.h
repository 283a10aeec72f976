// The Microsoft Store channel's own values: its channel id and where the platform's desktop client
// is registered and offered for download.
#pragma once

#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kMicrosoftStoreChannelId[] = "2830";

// Each pair: the key whose "InstallLocation" tells that the client is installed, and the App Paths
// key whose default value is its executable.
inline constexpr wchar_t kDesktopClientUninstallKey64[] =
    L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\veltrove";
inline constexpr wchar_t kDesktopClientAppPathKey64[] =
    L"SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VELTROVE.EXE";
inline constexpr wchar_t kDesktopClientUninstallKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\veltrove";
inline constexpr wchar_t kDesktopClientAppPathKey[] =
    L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\VELTROVE.EXE";
inline constexpr char kDesktopClientDownloadPage[] = "https://www.veltrove.com/download/rvn.html";

// A payment error "2" shows the desktop-client window only to a process with more privileges.
inline constexpr unsigned kStandardUserPrivileges = 5;

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kMicrosoftStoreWndRow{L"MicrosoftStoreLancherWnd",
                                                  L"XML_MICROSOFTSTORE_LAUNCHER",
                                                  false,
                                                  HallPictureButtons::Images,
                                                  HallCloseKind::ReportQuit,
                                                  false,
                                                  false};

}  // namespace GAMELAUNCHER
