// The MG channel's own values.
#pragma once

#include <chrono>

namespace GAMELAUNCHER {

inline constexpr char kMgChannelId[] = "3282";
inline constexpr char kMgOtherChannelId[] = "3283";
inline constexpr wchar_t kMgSdkLibrary[] = L"MgSDKCSharpDLL.dll";
// How long the start-up waits for the SDK's answer (the UI thread blocks meanwhile).
inline constexpr std::chrono::milliseconds kMgInitWait{20000};
// A process token with more privileges than this is refused the only-Microsoft payment.
inline constexpr unsigned kMgMaxPayPrivileges = 10;
inline constexpr char kMgSupportSite[] = "https://support.mg.example/";

// The init.dat keys of the exit advertisement and of the pay callback id handed to the game.
inline constexpr char kMgExitAdvertKey[] = "mg_exit_advertise";
inline constexpr char kMgPayCallbackKey[] = "mg_paycallback_id";

}  // namespace GAMELAUNCHER
