// The account calls' sign: which text the MD5 is taken of.
#include "channels/home/mobile_game/mobile_game_sign.h"

#include <gtest/gtest.h>

#include "support/system/device_id.h"

namespace {

using GAMELAUNCHER::MobileGameParams;

// One row of the table: a label shown on failure, the parameters to sign, and the exact text whose
// MD5 the sign is meant to be.
struct MobileGameSignCase {
  const char* name;
  MobileGameParams params;
  const char* signedText;
};

// The rows show how the text is built: names in byte order, joined as name=value with &, the sign
// entry left out, and the key appended with no separator. For example, app_id=A with sign=old
// gives app_id=AKEY, and sign alone gives just KEY.
TEST(MobileGameSign, SignedTextTable) {
  // In the byte-order row, sequence sorts before sessionId because q is below s, and channel sorts
  // before channel_id because it is a prefix of it.
  const MobileGameSignCase cases[] = {
      {"sign alone signs the key", {{"sign", ""}}, "KEY"},
      {"an empty value keeps its =", {{"info", ""}, {"sign", ""}, {"ts", "1"}}, "info=&ts=1KEY"},
      {"sign sorting last leaves no &", {{"app_id", "A"}, {"sign", "old"}}, "app_id=AKEY"},
      {"sign in the middle leaves one &",
       {{"app_id", "A"}, {"info", ""}, {"mobile", "M"}, {"sign", ""}, {"ts", "T"}, {"type", "Y"}, {"uuid", "U"}},
       "app_id=A&info=&mobile=M&ts=T&type=Y&uuid=UKEY"},
      {"byte order of names", {{"sessionId", "s"}, {"sequence", "2"}, {"channel_id", "c"}, {"channel", "d"}},
       "channel=d&channel_id=c&sequence=2&sessionId=sKEY"},
  };
  for (const MobileGameSignCase& c : cases) {
    EXPECT_EQ(GAMELAUNCHER::MobileGameSignedText(c.params, "KEY"), c.signedText) << c.name;
  }
}

// Signing adds a missing sign or overwrites an existing one. The stale value does not change the
// result, because both maps get the same 32-character hex digest of app_id=AKEY.
TEST(MobileGameSign, TheSignIsTheMd5OfTheTextAddedOrReplaced) {
  MobileGameParams withoutSign{{"app_id", "A"}};
  GAMELAUNCHER::SignMobileGameParams(withoutSign, "KEY");
  EXPECT_EQ(withoutSign["sign"], GAMELAUNCHER::Md5Hex("app_id=AKEY"));
  MobileGameParams resigned{{"app_id", "A"}, {"sign", "stale"}};
  GAMELAUNCHER::SignMobileGameParams(resigned, "KEY");
  EXPECT_EQ(resigned["sign"], withoutSign["sign"]);
  EXPECT_EQ(resigned["sign"].size(), 32u);
}

}  // namespace
