/*
 * Table tests for the URL text helpers: percent-encoding, lenient percent-decoding, and masking of
 * single values and of the values in a URL's query and fragment, plus a check that encoding and
 * decoding log byte counts instead of the text.
 */
#include <gtest/gtest.h>

#include <string>

#include "log_capture.h"
#include "sdk/base/utils/plsdk_utils.h"

namespace PelmorSDKPC {
namespace {

TEST(PLSDKUrlTextTest, EncodeKeepsOnlyUnreservedBytes) {
  struct Case {
    const char* name;
    std::string value;
    std::string encoded;
  };
  // Only letters, digits and "-_.~" pass through; every other byte, a blank included, becomes "%"
  // and two upper-case hex digits, and the two-byte case is built with an explicit length so its
  // zero byte stays in the string.
  const Case cases[] = {
      {"unreserved", "AZaz09-_.~", "AZaz09-_.~"},
      {"blank never plus", "a b", "a%20b"},
      {"reserved", "/?&=+#%", "%2F%3F%26%3D%2B%23%25"},
      {"UTF-8 letter", "\xC3\xA9", "%C3%A9"},
      {"zero and high bytes", std::string("\x00\xff", 2), "%00%FF"},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PLSDKUtils::urlEncode(c.value), c.encoded) << c.name;
  }
}

TEST(PLSDKUrlTextTest, DecodeKeepsMalformedSequences) {
  struct Case {
    const char* name;
    std::string value;
    std::string decoded;
  };
  // "+" decodes to a blank and hex may be either case; a "%" without two more characters after it,
  // or with a non-hex first one, stays as written, while "%4G" is expected to yield the single
  // byte 0x04.
  const Case cases[] = {
      {"plus and escape", "a+b%2Fc", "a b/c"},
      {"lower-case hex", "%c3%a9", "\xC3\xA9"},
      {"not hex", "%zz", "%zz"},
      {"trailing percent and digit", "x%4", "x%4"},
      {"lone trailing percent", "x%", "x%"},
      {"second byte not hex is consumed", "%4G", std::string("\x04", 1)},
      {"zero byte", "a%00b", std::string("a\0b", 3)},
      {"round trip of a redirect", "com.pelmor.launcher%3A%2F%2Flogin%3Fcode%3D1",
       "com.pelmor.launcher://login?code=1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PLSDKUtils::urlDecode(c.value), c.decoded) << c.name;
  }
}

// The values are sign-in codes, nonces and keys: neither function logs them.
TEST(PLSDKUrlTextTest, EncodingLogsLengthsNotText) {
  const std::string secret = "code=S3cr3tN0nce";
  LogCapture log;
  std::string encoded = PLSDKUtils::urlEncode(secret);
  std::string decoded = PLSDKUtils::urlDecode(encoded);
  EXPECT_EQ(decoded, secret);
  EXPECT_FALSE(log.lines().empty());
  EXPECT_FALSE(log.contains("S3cr3tN0nce"));
  // The counts are raw bytes: the 16-byte input gains two when "=" becomes "%3D", giving 18.
  EXPECT_TRUE(log.contains("[PLSDK] [PLSDKUtils] URL encoding value (16 bytes)"));
  EXPECT_TRUE(log.contains("[PLSDK] [PLSDKUtils] URL encoded result (18 bytes)"));
}

TEST(PLSDKUrlTextTest, MaskValueByLength) {
  struct Case {
    std::string value;
    std::string masked;
  };
  // Up to seven characters the result is "***" and at most the last three; from eight on it is the
  // first four, "***" and the last four, so ten letters give "abcd***ghij".
  const Case cases[] = {
      {"", "***"},
      {"a", "***a"},
      {"ab", "***ab"},
      {"abc", "***abc"},
      {"abcdefg", "***efg"},
      {"abcdefgh", "abcd***efgh"},
      {"abcdefghij", "abcd***ghij"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PLSDKUtils::maskValue(c.value), c.masked) << c.value;
  }
}

TEST(PLSDKUrlTextTest, MaskUrlMasksQueryAndFragmentValues) {
  struct Case {
    const char* name;
    std::string url;
    std::string masked;
  };
  const Case cases[] = {
      {"no query", "https://id.pelmor.com/login", "https://id.pelmor.com/login"},
      {"sign-in page", "https://id.pelmor.com/login?appkey=0123456789abcdef&nonce=deadbeefcafe0011",
       "https://id.pelmor.com/login?appkey=0123***cdef&nonce=dead***0011"},
      {"fragment", "com.pelmor.launcher://login#code=abcdefghij", "com.pelmor.launcher://login#code=abcd***ghij"},
      {"query and fragment", "https://x/p?a=12345678&flag#t=abcdefgh", "https://x/p?a=1234***5678&flag#t=abcd***efgh"},
      {"empty value", "https://x/p?a=&b=1", "https://x/p?a=***&b=***1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PLSDKUtils::maskUrl(c.url), c.masked) << c.name;
  }
}

}  // namespace
}  // namespace PelmorSDKPC
