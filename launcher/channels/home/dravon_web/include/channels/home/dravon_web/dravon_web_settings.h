// The Dravon web hall channel's id; what the web halls share is in shared/web_hall/.
#pragma once

namespace GAMELAUNCHER {

inline constexpr char kDravonWebChannelId[] = "1";

}  // namespace GAMELAUNCHER
