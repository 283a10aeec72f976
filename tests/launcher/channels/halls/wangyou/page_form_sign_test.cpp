// The account services' form signature: what the services check on every call.
#include "channels/shared/page_login/page_form_sign.h"

#include <gtest/gtest.h>

#include "support/crypto/md5.h"

namespace GAMELAUNCHER {
namespace {

// Md5StringHex writes 32 hex digits into the buffer, and the zeroed 33rd byte ends the string.
std::string Md5OfText(const std::string& text) {
  char hex[33] = {};
  Md5StringHex(text.c_str(), hex);
  return hex;
}

// The cases show how the signed text is built. Every parameter except "sign" is written as
// name=value, the names in byte order (so "Z" comes before "a", and "channel" before
// "channel_id"), joined with "&" and with values left unescaped. The key follows with no
// separator, so "sign" alone signs just "KEY".
TEST(PageFormSign, SignsTheParametersInNameOrderFollowedByTheKey) {
  struct Case {
    const char* name;
    PageFormParams params;
    std::string signedText;
  } cases[] = {
      {"sign alone signs the key", {{"sign", ""}}, "KEY"},
      {"no sign yet", {{"app_id", "A"}}, "app_id=AKEY"},
      {"sign in the middle",
       {{"app_id", "1"}, {"sign", ""}, {"ts", "2"}, {"version", "V4"}},
       "app_id=1&ts=2&version=V4KEY"},
      {"sign last in byte order", {{"a", "1"}, {"Z", "2"}, {"sign", "old"}}, "Z=2&a=1KEY"},
      {"values not escaped",
       {{"password", "a&b=c"}, {"sign", ""}, {"username", "x y"}},
       "password=a&b=c&username=x yKEY"},
      {"an empty first value", {{"captcha", ""}, {"sign", ""}, {"ts", "9"}}, "captcha=&ts=9KEY"},
      {"byte order of names",
       {{"sessionId", "s"}, {"sequence", "2"}, {"channel_id", "c"}, {"channel", "d"}},
       "channel=d&channel_id=c&sequence=2&sessionId=sKEY"},
  };
  // The reference is non-const because SignPageForm writes "sign" into the params. Recomputing
  // PageFormSignature over the already signed params must give the same value, so a present "sign"
  // never enters its own signature.
  for (Case& c : cases) {
    SignPageForm(c.params, "KEY");
    EXPECT_EQ(c.params["sign"], Md5OfText(c.signedText)) << c.name;
    EXPECT_EQ(PageFormSignature(c.params, "KEY"), c.params["sign"]) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
