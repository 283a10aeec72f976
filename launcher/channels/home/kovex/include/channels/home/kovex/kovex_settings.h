// The KOVEX channel's own values.
#pragma once

namespace GAMELAUNCHER {

inline constexpr char kKovexChannelId[] = "3503";
// The key of the user cache.
inline constexpr char kKovexCacheKey[] = "T3wz%hkq&m8Rpe!b";
// The platform's web origin of the payment page.
inline constexpr char kKovexPayOrigin[] = "https://web.kovex.com";
// A login older than this logs in again before the game starts.
inline constexpr long long kKovexFreshLoginSeconds = 120;
inline constexpr wchar_t kKovexLogTag[] = L"[kovex hall]";

}  // namespace GAMELAUNCHER
