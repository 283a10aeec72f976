// The account service's signature: what the service checks on every call.
#include "channels/halls/wangyou/wangyou_request_sign.h"

#include <gtest/gtest.h>

#include "support/crypto/md5.h"

namespace GAMELAUNCHER {
namespace {

// The buffer holds the 32 hex digits of the digest plus the terminator, which the zero fill
// provides.
std::string Md5OfText(const std::string& text) {
  char hex[33] = {};
  Md5StringHex(text.c_str(), hex);
  return hex;
}

// The parameters other than sign are sorted by bytes, so "Z" comes before "a". They are joined as
// name=value with "&", values left unescaped and empty values kept, and the key is appended with
// no separator. The digest of that text replaces whatever sign held before.
TEST(WangYouRequestSign, SignsTheParametersInNameOrderFollowedByTheKey) {
  struct Case {
    const char* name;
    WangYouParams params;
    std::string signedText;
  } cases[] = {
      {"sign in the middle",
       {{"app_id", "1"}, {"sign", ""}, {"ts", "2"}, {"version", "V4"}},
       "app_id=1&ts=2&version=V4KEY"},
      {"sign last in byte order", {{"a", "1"}, {"Z", "2"}, {"sign", "old"}}, "Z=2&a=1KEY"},
      {"values not escaped",
       {{"password", "a&b=c"}, {"sign", ""}, {"username", "x y"}},
       "password=a&b=c&username=x yKEY"},
      {"an empty first value", {{"captcha", ""}, {"sign", ""}, {"ts", "9"}}, "captcha=&ts=9KEY"},
  };
  // The loop takes each case by non-const reference because signing writes the sign entry into the
  // case's own parameters.
  for (Case& c : cases) {
    SignWangYouParams(c.params, "KEY");
    EXPECT_EQ(c.params["sign"], Md5OfText(c.signedText)) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
