/*
 * Tests URL percent-encoding and decoding, ampersand escaping, the hex digit helpers, and HTML and
 * XML entity escaping. The two URL encoders differ only in how a blank is written, and the
 * decoders show what malformed escapes turn into.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/text/entity_escape.h"
#include "support/text/url_escape.h"

namespace GAMELAUNCHER {
namespace {

TEST(UrlEncode, UnreservedStayEverythingElseEscaped) {
  // Only letters, digits and '-_.~' stay as they are. UrlEncodeForm writes a blank as '+' where
  // UrlEncode writes '%20', and UTF-8 bytes are escaped one by one.
  struct Case {
    std::string text, encoded, form;
  } cases[] = {
      {"a b&c", "a%20b%26c", "a+b%26c"},
      {"\xE4\xB8\xAD", "%E4%B8%AD", "%E4%B8%AD"},
      {"-_.~", "-_.~", "-_.~"},
      {"!*'()+/", "%21%2A%27%28%29%2B%2F", "%21%2A%27%28%29%2B%2F"},
      {std::string("\0\xFF", 2), "%00%FF", "%00%FF"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(UrlEncode(c.text), c.encoded);
    EXPECT_EQ(UrlEncodeForm(c.text), c.form);
  }
}

TEST(UrlDecode, EscapesPlusAndOddInput) {
  struct Case {
    std::string text, decoded;
  } cases[] = {
      {"a+b%2Fc", "a b/c"},
      {"%e4%b8%ad", "\xE4\xB8\xAD"},
      {"100%25", "100%"},
      {"%G0", std::string("\0", 1)},  // letters past F read on: 16 * 16 + 0, kept to 8 bits
      {"a%00b", std::string("a\0b", 3)},
      {"50%", "50%"},    // nothing after the "%"
      {"%4", "%4"},      // one character only
      {"%2%41", "%2A"},  // not two letters or digits: the "%" stays
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlDecode(c.text), c.decoded) << c.text;
}

TEST(UrlDecodeBuffer, ReadsLikeStrtol) {
  struct Case {
    const char* text;
    std::string decoded;
  } cases[] = {
      {"a+b%2Fc", "a b/c"}, {"%4G", "\x04"},  {"a%G4x", "a"},  // "%G4" decodes to NUL, where the result ends
      {"x%4", "x%4"},       {"end%", "end%"},
  };
  // The caller owns the returned array. The two characters after '%' are read the way strtol reads
  // hex, so '%4G' gives byte 4 and the 'G' is dropped.
  for (const auto& c : cases) {
    std::unique_ptr<char[]> decoded(UrlDecodeBuffer(c.text));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(std::string(decoded.get()), c.decoded) << c.text;
  }
  EXPECT_EQ(UrlDecodeBuffer(nullptr), nullptr);
}

TEST(EscapeAmpersand, OnlyAmpersands) {
  std::unique_ptr<char[]> escaped(EscapeAmpersand("a&b&&c d"));
  EXPECT_STREQ(escaped.get(), "a%26b%26%26c d");
  std::string longText(100, '&');
  std::unique_ptr<char[]> longEscaped(EscapeAmpersand(longText.c_str()));
  // Each '&' grows to three characters, so 100 become 300.
  EXPECT_EQ(std::string(longEscaped.get()).size(), 300u);
  EXPECT_EQ(EscapeAmpersand(nullptr), nullptr);
}

TEST(HexDigits, ValuesAndNibbles) {
  EXPECT_EQ(HexDigitValue('7'), 7);
  EXPECT_EQ(HexDigitValue('a'), 10);
  EXPECT_EQ(HexDigitValue('F'), 15);
  // Letters count on past 'f', so 'z' is 35, and anything that is not a letter or digit is 0.
  EXPECT_EQ(HexDigitValue('z'), 35);
  EXPECT_EQ(HexDigitValue('%'), 0);
  EXPECT_EQ(NibbleToHex(9), '9');
  EXPECT_EQ(NibbleToHex(12), 'C');
}

TEST(Entities, HtmlAndXml) {
  EXPECT_EQ(HtmlEscape(L"<a href=\"x\">"), L"&lt;a&nbsp;href=&quot;x&quot;&gt;");
  EXPECT_EQ(HtmlEscape(L"a&b\r\n"), L"a&amp;b<br>\n");
  // Unescaping makes one pass, so '&amp;lt;' becomes '&lt;' and not '<'.
  EXPECT_EQ(HtmlUnescape(L"&amp;lt;"), L"&lt;");
  // '<br>' turns back into CRLF, and numeric entities such as '&#39;' are kept.
  EXPECT_EQ(HtmlUnescape(L"x<br>&nbsp;&quot;&#39;"), L"x\r\n \"&#39;");
  EXPECT_EQ(XmlEscape(L"<'&\">"), L"&lt;&apos;&amp;&quot;&gt;");
  // Entity names are matched case-sensitively, so '&AMP;' stays.
  EXPECT_EQ(XmlUnescape(L"&AMP;&amp;amp;"), L"&AMP;&amp;");
  std::wstring text = L"a < b & 'c' > \"d\" &amp;";
  EXPECT_EQ(XmlUnescape(XmlEscape(text)), text);
}

}  // namespace
}  // namespace GAMELAUNCHER
