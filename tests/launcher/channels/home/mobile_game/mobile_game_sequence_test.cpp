// The sequence a session call sends: one more than the cached one, and 1 when the cached one is no
// number or has no successor.
#include "channels/home/mobile_game/mobile_game_login.h"

#include <gtest/gtest.h>

namespace GAMELAUNCHER {
namespace {

TEST(MobileGameSequence, TheNextSequenceNeverOverflows) {
  struct Case {
    const char* cached;
    const char* next;
  } cases[] = {
      {"0", "1"},
      {"41", "42"},
      {"7 and more", "8"},
      {"-3", "-2"},
      {"", "1"},
      {"x", "1"},
      {"9223372036854775806", "9223372036854775807"},
      {"9223372036854775807", "1"},
      {"9223372036854775808", "1"},
      {"-9223372036854775808", "-9223372036854775807"},
  };
  for (const Case& c : cases) EXPECT_EQ(NextMobileGameSequence(c.cached), c.next) << c.cached;
}

}  // namespace
}  // namespace GAMELAUNCHER
