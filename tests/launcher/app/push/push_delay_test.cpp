// How long a notice stays, from the text the game sends.
#include <gtest/gtest.h>

#include "core/app/push/push_wnd_info.h"

namespace GAMELAUNCHER {
namespace {

// One delaySec text, paired with the milliseconds that HideElapseMs gives for it.
struct DelayCase {
  const char* name;
  std::string delaySec;
  UINT elapseMs;
};

// A leading number is read after blanks, and an empty text means ten seconds. Text, zero and
// negatives hide at once. 2147484 seconds is 2147484000 ms, which is above 0x7FFFFFFF =
// 2147483647, so the value is held at that maximum.
TEST(PushDelay, HideTimerElapse) {
  const DelayCase cases[] = {
      {"empty: ten seconds", "", 10000},
      {"five", "5", 5000},
      {"number then text", "7s", 7000},
      {"leading blanks", "  3", 3000},
      {"not a number: at once", "soon", 0},
      {"zero: at once", "0", 0},
      {"negative: at once, not a wrapped-round month", "-1", 0},
      {"past the longest timer: held to it", "2147484", 0x7FFFFFFF},
  };
  for (const DelayCase& c : cases) {
    SCOPED_TRACE(c.name);
    PushWndInfo info;
    info.delaySec = c.delaySec;
    EXPECT_EQ(HideElapseMs(PushDelaySeconds(info)), c.elapseMs);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
