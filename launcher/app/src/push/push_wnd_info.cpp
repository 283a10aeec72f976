/*
 * Reads a notice's display delay and turns seconds into a timer interval that stays within range.
 */
#include "core/app/push/push_wnd_info.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace GAMELAUNCHER {

int ParseInt(const std::string& text) {
  int value = 0;
  // Text that does not start with a number reads as 0.
  if (std::sscanf(text.c_str(), "%d", &value) != 1) return 0;
  return value;
}

// An empty delay means 10 seconds; "abc" reads as 0, so the notice hides at once.
int PushDelaySeconds(const PushWndInfo& info) { return info.delaySec.empty() ? 10 : ParseInt(info.delaySec); }

UINT HideElapseMs(int seconds) {
  constexpr std::int64_t kLongestTimerMs = 0x7FFFFFFF;
  // Example: -5 gives 0 ms, and 3,000,000 seconds, which is 3,000,000,000 ms, is clamped to
  // kLongestTimerMs.
  return static_cast<UINT>(std::clamp<std::int64_t>(std::int64_t{seconds} * 1000, 0, kLongestTimerMs));
}

}  // namespace GAMELAUNCHER
