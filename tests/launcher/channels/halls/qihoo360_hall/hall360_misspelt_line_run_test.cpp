// dvLauncher for the 360 game hall (3036) as a real process, started with a line whose secret
// entries the hall misspelt: the start is refused, and the keys stay out of every file the run
// leaves all the same (its log, its debugger output).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/channel_run.h"

namespace {

// In each case a secret sits where the hall's entry is misspelt, so the start is refused, and that
// secret must still appear in no file the run leaves.
TEST(Hall360MisspeltLineRun, AMisspeltSecretEntryIsRefusedAndStaysOutOfEveryFile) {
  struct LineCase {
    const char* name;
    std::vector<std::string> args;
    const char* secret;
  };
  // The cases change the separator (=, -, ., or none), split the key from its value into separate
  // arguments, or put quotes, a blank, a tab, a backslash, a plus, a byte-order mark or
  // percent-encoding into the key.
  const LineCase cases[] = {
      {"= for : after auth_key", {"auth_key=AUTHKEY-eq-7b3", "uid:42", "extraInfo:EXTRA-ok-11"}, "AUTHKEY-eq-7b3"},
      {"a slashed extraInfo with =", {"auth_key:AUTHKEY-ok-12", "uid:42", "/extraInfo=EXTRA-eq-4e8"}, "EXTRA-eq-4e8"},
      {"the key after its entry's colon",
       {"auth_key:", "AUTHKEY-next-5c1", "uid:42", "extraInfo:E"},
       "AUTHKEY-next-5c1"},
      {"= alone", {"auth_key", "=", "AUTHKEY-eqalone-83", "uid:42", "extraInfo:E"}, "AUTHKEY-eqalone-83"},
      {": alone", {"auth_key", ":", "AUTHKEY-colalone-6f", "uid:42", "extraInfo:E"}, "AUTHKEY-colalone-6f"},
      {"in quotes of its own", {"\"auth_key:AUTHKEY-quoted-d2\"", "uid:42", "extraInfo:E"}, "AUTHKEY-quoted-d2"},
      {"a leading blank", {" auth_key:AUTHKEY-blank-a7", "uid:42", "extraInfo:E"}, "AUTHKEY-blank-a7"},
      {"a leading tab", {"\tauth_key:AUTHKEY-tab-0e", "uid:42", "extraInfo:E"}, "AUTHKEY-tab-0e"},
      {"a backslash", {"\\auth_key:AUTHKEY-back-9b", "uid:42", "extraInfo:E"}, "AUTHKEY-back-9b"},
      {"a plus", {"auth_key:A", "uid:42", "+extraInfo:EXTRA-plus-31"}, "EXTRA-plus-31"},
      {"a byte-order mark", {"\uFEFFauth_key:AUTHKEY-bom-c4", "uid:42", "extraInfo:E"}, "AUTHKEY-bom-c4"},
      {"percent-encoded", {"auth%5Fkey:AUTHKEY-pct-58", "uid:42", "extraInfo:E"}, "AUTHKEY-pct-58"},
      {"joined by a dash", {"auth_key-AUTHKEY-dash-2a", "uid:42", "extraInfo:E"}, "AUTHKEY-dash-2a"},
      {"joined without a mark", {"auth_keyAUTHKEYnomark3b", "uid:42", "extraInfo:E"}, "AUTHKEYnomark3b"},
      {"extraInfo joined by a dot", {"auth_key:A", "uid:42", "extraInfo.EXTRA-dot-5d"}, "EXTRA-dot-5d"},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh run for each case, so no file from an earlier case is searched.
    kit::ChannelRun run(kit::ChannelRunSetup{"3036"});
    // Keeping the debugger output puts it among the files that SecretsInWorld searches.
    run.KeepDebugOutput();
    // Every misspelt line gets the same refusal code, 151.
    EXPECT_EQ(run.RunLauncher(c.args), 151);
    // The handle-args line has to be in the log, so the empty result below comes from a log that
    // holds the line, not from an empty one.
    EXPECT_TRUE(run.installation.LogContains("[360game lobby channel] handle args:")) << "no line to search";
    // SecretsInWorld lists the given secrets it found; an empty list means none was found.
    EXPECT_EQ(run.SecretsInWorld({c.secret}), std::vector<std::string>());
  }
}

}  // namespace
