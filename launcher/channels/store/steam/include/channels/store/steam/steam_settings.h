// The Steam channel's own values.
#pragma once

#include <cstddef>

namespace GAMELAUNCHER {

inline constexpr char kSteamChannelId[] = "2942";
// The platform's account-union service and its public site (the login-problem page when the
// configuration names none).
inline constexpr char kAccountUnionOrigin[] = "https://union.veltrove.com";
inline constexpr char kVeltroveWebSite[] = "https://www.veltrove.com";
// No e-mail address is longer; a longer account is refused before the address pattern runs.
inline constexpr size_t kMaxBindAccountBytes = 254;
inline constexpr size_t kMinBindPasswordBytes = 6;

// The init.dat key of the game's official site, where the account binding leads.
inline constexpr char kSteamOfficialWebKey[] = "game_officialweb";

}  // namespace GAMELAUNCHER
