// The values of every tracking post: identifiers, the system's version number, the local address
// the adapters give, and the body's signature.
#include "sdk/tracking/utils/plsdk_mini_appsflyer_utils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "guid_text.h"
#include "kit/temp_world.h"

namespace {

using PelmorSDKPC::PLSDKMiniAppsflyerUtils;

TEST(PLSDKMiniAppsflyerUtils, IdentifiersAreNewLowerCaseGuidTexts) {
  const std::string first = PLSDKMiniAppsflyerUtils::generateUuid();
  const std::string second = PLSDKMiniAppsflyerUtils::generateUuid();
  EXPECT_TRUE(tracking_test::IsGuidText(first)) << first;
  EXPECT_TRUE(tracking_test::IsGuidText(second)) << second;
  // Two calls in a row must give different texts, and both must pass IsGuidText.
  EXPECT_NE(first, second);
}

// The cases show that a leading "Windows" is matched in any letter case and may be left out, and
// that blanks are trimmed. A rest that is not a dotted number, such as "10 Pro", gives empty text,
// and so does another leading word.
TEST(PLSDKMiniAppsflyerUtils, TheVersionNumberIsTakenFromASystemText) {
  struct Case {
    const char* name;
    std::string text;
    std::string number;
  };
  const std::vector<Case> cases = {
      {"the usual text", "Windows 10.0.19045", "10.0.19045"},
      {"the word in other letter case", "windows 6.2.9200", "6.2.9200"},
      {"blanks around and after the word", "  Windows    10.0.22631  ", "10.0.22631"},
      {"a bare number", "10.0.22631", "10.0.22631"},
      {"the word alone", "Windows", ""},
      {"the word and a blank", "Windows ", ""},
      {"an edition name", "Windows 10 Pro", ""},
      {"an empty text", "", ""},
      {"another word", "Linux 6.1", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PLSDKMiniAppsflyerUtils::extractOsVersionNumber(c.text), c.number);
  }
}

TEST(PLSDKMiniAppsflyerUtils, TheSystemTextCarriesTheReportedVersion) {
  kit::TempWorld world;
  // The version that DV_WIN32_OS_VERSION reports comes back with "Windows " in front of it.
  world.SetEnv("DV_WIN32_OS_VERSION", "6.2.9200");
  EXPECT_EQ(PLSDKMiniAppsflyerUtils::getOsVersionString(), "Windows 6.2.9200");
}

TEST(PLSDKMiniAppsflyerUtils, TheLocalAddressIsTheFirstUsableOneOfAnUpAdapter) {
  struct Case {
    const char* name;
    std::string adapters;
    std::string address;
  };
  const std::vector<Case> cases = {
      {"only loopback and tunnel adapters", "lo,loopback,up,,127.0.0.1/8;tun0,tunnel,up,,10.8.0.2/24", "0.0.0.0"},
      {"a link-local address before a routable one", "eth0,ethernet,up,02:00:00:00:00:01,169.254.3.4/16,192.168.1.5/24",
       "192.168.1.5"},
      {"only a link-local address", "eth0,ethernet,up,02:00:00:00:00:01,169.254.3.4/16", "0.0.0.0"},
      {"127.0.0.1 on an ordinary adapter", "eth0,ethernet,up,02:00:00:00:00:01,127.0.0.1/8", "0.0.0.0"},
      {"127.0.0.2 on an ordinary adapter", "eth0,ethernet,up,02:00:00:00:00:01,127.0.0.2/8", "127.0.0.2"},
      {"the first of two up adapters", "eth0,ethernet,up,,10.0.0.7/8;wlan0,wifi,up,,192.168.1.9/24", "10.0.0.7"},
      {"an adapter that is down", "eth0,ethernet,down,,10.0.0.7/8;wlan0,wifi,up,,192.168.1.9/24", "192.168.1.9"},
      {"IPv6 only", "eth0,ethernet,up,,fe80::1/64", "0.0.0.0"},
      {"no adapter", "", "0.0.0.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh world for each case keeps one case's adapter list from reaching the next.
    kit::TempWorld world;
    world.SetEnv("DV_WIN32_ADAPTERS", c.adapters);
    EXPECT_EQ(PLSDKMiniAppsflyerUtils::getLocalIPv4(), c.address);
  }
}

TEST(PLSDKMiniAppsflyerUtils, TheSignatureIsTheStandardHmacSha256InLowerCaseHex) {
  struct Case {
    const char* name;
    std::string key;
    std::string data;
    std::string hex;
  };
  // The first two from RFC 4231.
  const std::vector<Case> cases = {
      {"twenty 0x0b bytes", std::string(20, '\x0b'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"a key shorter than the block", "Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {"an empty key and empty data", "", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PLSDKMiniAppsflyerUtils::hmacSha256Hex(c.key, c.data), c.hex);
  }
  // The four-byte data "d\0ta" must sign differently from "d", so hashing must not stop at the
  // zero byte.
  EXPECT_NE(PLSDKMiniAppsflyerUtils::hmacSha256Hex("k", std::string("d\0ta", 4)),
            PLSDKMiniAppsflyerUtils::hmacSha256Hex("k", "d"))
      << "the data is taken with its full length";
  // A change in the last byte alone changes the signature.
  EXPECT_NE(PLSDKMiniAppsflyerUtils::hmacSha256Hex("k", "data"), PLSDKMiniAppsflyerUtils::hmacSha256Hex("k", "datb"));
}

TEST(PLSDKMiniAppsflyerUtils, TheUserAgentNamesTheApp) {
  // The app id goes after the semicolon inside the parentheses, after a fixed product and version
  // prefix.
  EXPECT_EQ(PLSDKMiniAppsflyerUtils::buildUserAgent("id123"), "PelmorSDKPC/1.0 (AppsFlyer-S2S; id123)");
}

}  // namespace
