// The WangYou channel's own values.
#pragma once

#include <chrono>
#include <cstddef>

namespace GAMELAUNCHER {

inline constexpr char kWangYouChannelId[] = "3501";
// The key of the session records in the cache; the same as init.dat's.
inline constexpr char kWangYouCacheKey[] = "wxyzbcklrstuvdeg";
// The top-up page of the payment window.
inline constexpr char kWangYouPayUrl[] = "https://pay.wangyou.com/chooseCharacter";
// A login older than this is verified again before the game starts.
inline constexpr long long kWangYouFreshLoginSeconds = 120;
// The page's own requests through the launcher: web addresses only, bounded in size and time.
inline constexpr std::size_t kWangYouRelayLimitBytes = 4 * 1024 * 1024;
inline constexpr int kWangYouRelaySeconds = 30;
inline constexpr long kWangYouRelayPostSeconds = 30;
// The update-status query's limit.
inline constexpr int kWangYouStatusQuerySeconds = 30;

}  // namespace GAMELAUNCHER
