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

}  // namespace GAMELAUNCHER
