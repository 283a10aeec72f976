// dvLauncher for the 360 game hall (3036) as a real process, started with a line whose secret
// entries the hall misspelt: the start is refused, and the keys stay out of the logs all the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/channel_run.h"

namespace {

TEST(Hall360MisspeltLineRun, ASecretEntryWithTheWrongSeparatorIsRefusedAndStaysOutOfTheLog) {
  struct LineCase {
    const char* name;
    std::vector<std::string> args;
    const char* secret;
  };
  const LineCase cases[] = {
      {"= for : after auth_key", {"auth_key=AUTHKEY-eq-7b3", "uid:42", "extraInfo:EXTRA-ok-11"}, "AUTHKEY-eq-7b3"},
      {"a slashed extraInfo with =", {"auth_key:AUTHKEY-ok-12", "uid:42", "/extraInfo=EXTRA-eq-4e8"}, "EXTRA-eq-4e8"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ChannelRun run(kit::ChannelRunSetup{"3036"});
    EXPECT_EQ(run.RunLauncher(c.args), 151);
    EXPECT_TRUE(run.installation.LogContains("[360game lobby channel] handle args:")) << "no line to search";
    EXPECT_EQ(run.SecretsInLogs({c.secret}), std::vector<std::string>());
  }
}

}  // namespace
