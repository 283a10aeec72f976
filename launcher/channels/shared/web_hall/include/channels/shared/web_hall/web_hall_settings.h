// What the web halls of the platform family (the Dravon web hall and DvT3) share of their settings.
#pragma once

namespace GAMELAUNCHER {

// The code exchange runs inside start-up, before any window: a service that never answers must
// not keep the launcher from ending (connect bound; the whole exchange gets two seconds more).
inline constexpr int kBintangTimeoutSeconds = 5;

}  // namespace GAMELAUNCHER
