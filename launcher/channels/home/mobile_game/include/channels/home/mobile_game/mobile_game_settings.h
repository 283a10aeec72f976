// The mobile-game channel's own values.
#pragma once

#include <chrono>

#include "channels/shared/windows/hall_wnd_row.h"

namespace GAMELAUNCHER {

inline constexpr char kMobileGameChannelId[] = "3281";
inline constexpr wchar_t kMobileGameLogTag[] = L"[mobilegame hall]";

// Every call to the account and anti-addiction services: time to connect, and for the whole call.
inline constexpr long kMobileGameConnectSeconds = 10;
inline constexpr std::chrono::seconds kMobileGameRequestBound{30};

// What the page and the handlers get when a call does not complete.
inline constexpr char kMobileGameNetErrorReply[] = R"({"status":1,"data":[],"desc":"net error!"})";
// The page's answer in place of a login the anti-addiction rules refuse at this hour (UTF-8).
inline constexpr char kMobileGameMinorReply[] =
    "{\"status\":1,\"data\":[],\"desc\":\"\xE6\x9C\xAA\xE6\x88\x90\xE5\xB9\xB4\xE4\xBA\xBA\xE5\x9C\xA8\xE6\xAD\xA4"
    "\xE6\x97\xB6\xE6\xAE\xB5\xE6\x97\xA0\xE6\xB3\x95\xE8\xBF\x9B\xE8\xA1\x8C\xE6\xB8\xB8\xE6\x88\x8F\"}";

// The per-user cache files' cipher key.
inline constexpr char kMobileGameCacheKey[] = "wxyzbcklrstuvdeg";
// The anti-addiction service's signing key and the app id it knows the launcher by.
inline constexpr char kMobileGameAntiAddictionKey[] = "QLKITFCM";
inline constexpr char kMobileGameAntiAddictionAppId[] = "QLKIT";
inline constexpr char kMobileGameAntiAddictionPath[] = "fcm/v2/get/info";

// The characters of hardConfig.ini's kept install path that are read.
inline constexpr unsigned long kMobileGameInstallPathChars = 1024;

// A login younger than this starts the game without verifying the session again.
inline constexpr long long kMobileGameFreshLoginSeconds = 1500;
// The QR polls: one status query per interval, until the limit.
inline constexpr std::chrono::seconds kMobileGameQrPollInterval{3};
inline constexpr int kMobileGameQrLoginLimitSeconds = 180;
inline constexpr int kMobileGameQrPayLimitSeconds = 120;

// The game whose parameters carry the QR op ids.
inline constexpr char kMobileGameQrOpGameId[] = "2013101";

// Its launcher window: the shared hall window on this row.
inline constexpr HallWndRow kMobileGameWndRow{L"GameHallMobileGameLauncherWnd",
                                              L"XML_Dravon_LAUNCHER",
                                              true,
                                              HallPictureButtons::Images,
                                              HallCloseKind::KillGameReportQuit,
                                              false,
                                              false};

}  // namespace GAMELAUNCHER
