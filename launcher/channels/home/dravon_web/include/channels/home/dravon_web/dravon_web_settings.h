// The Dravon web hall channel's id and constants.
#pragma once

namespace GAMELAUNCHER {

inline constexpr char kDravonWebChannelId[] = "1";
// The code exchange runs inside start-up, before any window: a service that never answers must
// not keep the launcher from ending (connect bound; the whole exchange gets two seconds more).
inline constexpr int kBintangTimeoutSeconds = 5;

}  // namespace GAMELAUNCHER
