// The Lenovo hall channel's own values: its channel id, the SDK library it logs in through and how
// long the login waits for it, and what identifies the game to the library.
#pragma once

#include <chrono>

#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kLenovoChannelId[] = "3202";

// Beside the executable.
inline constexpr wchar_t kLenovoSdkLibraryName[] = L"PCGameSDK.dll";
// The library answers on a thread of its own; a library that never answers ends the start then.
inline constexpr std::chrono::milliseconds kLenovoReplyWait{60000};

inline constexpr wchar_t kLenovoBizId[] = L"5684963658";
// The game's RSA private key for the library (PKCS#8, base64 on one line). This value is for
// development only: a release build puts the game's own key here. Never logged.
inline constexpr wchar_t kLenovoGameKey[] = L"dvLauncher-development-key-not-for-release";

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kLenovoWndRow{L"GameHallLenovoLauncherWnd",
                                          L"XML_2144_LAUNCHER",
                                          true,
                                          HallPictureButtons::Images,
                                          HallCloseKind::ReportQuit,
                                          false,
                                          false};

// The init.dat keys of Lenovo's pay values, handed to the game under the same names.
inline constexpr const char* kLenovoPayKeys[] = {"bizid", "pay_url", "notify_url"};

}  // namespace GAMELAUNCHER
