// The WangYou channel's own values.
#pragma once

namespace GAMELAUNCHER {

inline constexpr char kWangYouChannelId[] = "3501";
// The key of the session records in the cache; the same as init.dat's.
inline constexpr char kWangYouCacheKey[] = "wxyzbcklrstuvdeg";
// The top-up page of the payment window.
inline constexpr char kWangYouPayUrl[] = "https://pay.wangyou.com/chooseCharacter";
// A login older than this is verified again before the game starts.
inline constexpr long long kWangYouFreshLoginSeconds = 120;

}  // namespace GAMELAUNCHER
