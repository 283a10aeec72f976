/*
 * Tests the byte-level Base64 helpers. The encoder inserts CRLF after every 76 characters of whole
 * groups, the decoder skips line breaks and adds to the caller's count, and the text checks test
 * the alphabet and the length.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/text/base64_bytes.h"

namespace GAMELAUNCHER {
namespace {

std::string Encode(std::size_t count) {
  std::string data(count, 'z');
  return Base64EncodeBytes(reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()));
}

std::string Decode(const std::string& text) {
  char out[256] = {};
  int count = 0;
  int result = Base64DecodeBytes(text.data(), static_cast<int>(text.size()), out, &count);
  // The count starts at zero, so the returned total equals the number of bytes decoded.
  EXPECT_EQ(result, count);
  return std::string(out, static_cast<std::size_t>(count));
}

TEST(Base64EncodeBytes, LineBreaksAfter76CharactersOfWholeGroups) {
  EXPECT_EQ(Encode(57).size(), 78u);
  EXPECT_EQ(Encode(57).substr(76), "\r\n");
  std::string fiftyEight = Encode(58);
  // 58 bytes make 19 whole groups, which are 76 characters and then the break. The one byte left
  // gives a padded group of 4, so 82 in all.
  EXPECT_EQ(fiftyEight.size(), 82u);
  EXPECT_EQ(fiftyEight.substr(76, 2), "\r\n");
  EXPECT_EQ(fiftyEight.substr(80), "==");
  // 56 bytes make 18 whole groups, 72 characters, plus a padded tail of 4. That is 76 characters
  // but no break.
  EXPECT_EQ(Encode(56).find("\r\n"), std::string::npos);  // the tail is not counted
  // 114 bytes make 38 groups, 152 characters, with breaks at 76 and at 154.
  EXPECT_EQ(Encode(114).substr(154), "\r\n");
  EXPECT_EQ(Base64EncodeBytes(reinterpret_cast<const unsigned char*>("foobar"), 5), "Zm9vYmE=");
  EXPECT_EQ(Base64EncodeBytes(nullptr, 5), "");
}

TEST(Base64DecodeBytes, QuantaAndLineBreaks) {
  EXPECT_EQ(Decode("YQ=="), "a");
  EXPECT_EQ(Decode("YWI="), "ab");
  EXPECT_EQ(Decode("YWJj\r\nZGVm"), "abcdef");
  EXPECT_EQ(Decode("\nYWJj\n"), "abc");
  EXPECT_EQ(Decode("YWJjZA"), "abcd");  // a short last quantum stays within the input
  EXPECT_EQ(Decode(Encode(120)), std::string(120, 'z'));
  char out[8];
  int count = 5;
  EXPECT_EQ(Base64DecodeBytes("YQ==", 4, out, &count), 6);  // adds to the caller's count
}

TEST(IsBase64Text, AlphabetAndLength) {
  EXPECT_TRUE(IsBase64Text("YWJj"));
  EXPECT_TRUE(IsBase64Text("YQ=="));
  EXPECT_FALSE(IsBase64Text("YWJjZ"));
  EXPECT_FALSE(IsBase64Text("YW-j"));
  EXPECT_FALSE(IsBase64Text("YW_j"));
  EXPECT_FALSE(IsBase64Text(""));
  EXPECT_FALSE(IsBase64Text(nullptr));
  EXPECT_TRUE(IsBase64TextPrefix("YWJj!!", 4));
  EXPECT_FALSE(IsBase64TextPrefix("YWJj!!", 6));
  EXPECT_TRUE(IsBase64TextPrefix("YWJj", 100));
  EXPECT_EQ(CStrLength("abc"), 3);
  EXPECT_EQ(CStrLength(nullptr), 0);
}

}  // namespace
}  // namespace GAMELAUNCHER
