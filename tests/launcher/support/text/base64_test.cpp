/*
 * Tests the Base64 class, the buffer and string helpers, the file stream codecs, and data URIs
 * built from image files. ClassEncode sizes a buffer for the class encoder and reads the result
 * back as a C string. The class output always ends in '=' and breaks lines after 72 characters,
 * while the string encoder with false breaks none. The file tests write into a temporary directory
 * and compare whole files.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "kit/temp_world.h"
#include "support/text/base64.h"
#include "support/text/base64_codecs.h"
#include "support/text/data_uri.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

std::string ClassEncode(const std::string& data) {
  // Room for 4 characters per 3 bytes, 2 per possible line break, and 8 more for the tail and
  // terminator.
  std::vector<char> out(data.size() / 3 * 4 + data.size() / 54 * 2 + 8);
  Base64 codec;
  EXPECT_EQ(
      codec.Encode(reinterpret_cast<const unsigned char*>(data.data()), static_cast<int>(data.size()), out.data()), 1);
  return out.data();
}

std::string Bytes(std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>('a' + i % 26));
  return bytes;
}

TEST(Base64Class, EncodeAlwaysEndsWithPaddingAndBreaksLinesAt72) {
  EXPECT_EQ(ClassEncode("a"), "YQ==");
  EXPECT_EQ(ClassEncode("ab"), "YWI=");
  // A whole final group still gets one '=' after it, and empty input gives just '='.
  EXPECT_EQ(ClassEncode("abc"), "YWJj=");
  EXPECT_EQ(ClassEncode(""), "=");

  std::string sixty = ClassEncode(Bytes(60));
  // 60 bytes make 80 characters: 72, the CRLF, the other 8, then the closing '=', so 83.
  ASSERT_EQ(sixty.size(), 72u + 2 + 8 + 1);
  EXPECT_EQ(sixty.substr(72, 2), "\r\n");
  EXPECT_EQ(sixty.back(), '=');

  std::string hundredTwenty = ClassEncode(Bytes(120));
  // 120 bytes make 160 characters: two lines of 72 with their CRLFs, then 16 more and '=', so 165.
  ASSERT_EQ(hundredTwenty.size(), 2 * 74u + 16 + 1);
  EXPECT_EQ(hundredTwenty.substr(72, 2), "\r\n");
  EXPECT_EQ(hundredTwenty.substr(146, 2), "\r\n");

  // 54 bytes encode to exactly 72 characters, so the line break comes before the closing '='.
  EXPECT_EQ(ClassEncode(Bytes(54)), Base64EncodeString(Bytes(54), false) + "\r\n=");
}

TEST(Base64Class, DecodeStopsAtPaddingOrAForeignCharacter) {
  Base64 codec;
  struct Case {
    std::string text, bytes;
  } cases[] = {
      {"YWJj=", "abc"}, {"YW Jj", "a"}, {"YWJj\r\nYWJj", "abcabc"}, {"YWI", "ab"}, {"YQ", "a"},
      {"Y", ""},        {"", ""},       {"YWJjZA==", "abcd"},
  };
  // Decoding skips CRLF but stops at '=' or a blank, and a single leftover character gives no
  // byte. So 'YW Jj' yields only the 'a' from 'YW'.
  for (const auto& c : cases) EXPECT_EQ(codec.Decode(c.text), c.bytes) << c.text;
  std::string data = Bytes(200);
  EXPECT_EQ(codec.Decode(ClassEncode(data)), data);
}

TEST(Base64Buffer, EncodeWithoutLineBreaksOrExtraPadding) {
  char out[64];
  const auto* abc = reinterpret_cast<const unsigned char*>("abcd");
  EXPECT_STREQ(Base64EncodeBuffer(abc, out, 3), "YWJj");
  EXPECT_STREQ(Base64EncodeBuffer(abc, out, 4), "YWJjZA==");
  EXPECT_STREQ(Base64EncodeBuffer(abc, out, 2), "YWI=");
  EXPECT_STREQ(Base64EncodeBuffer(abc, out, 0), "");
}

TEST(Base64Buffer, DecodeGroupsOfFour) {
  struct Case {
    const char* text;
    std::string bytes;
  } cases[] = {
      {"YWJjZA==", "abcd"},
      {"YWI=", "ab"},
      {"YWJj", "abc"},
      {"YWJjYW", "abca"},        // a last group of two characters
      {"YWJjY", "abc"},          // a single leftover character gives nothing
      {"!!!!", "\xFF\xFF\xFF"},  // foreign characters count as 63
      {"", ""},
  };
  // The return value is the byte count, and only that many bytes of out are compared.
  for (const auto& c : cases) {
    char out[16] = {};
    int count = Base64DecodeBuffer(c.text, out);
    EXPECT_EQ(std::string(out, static_cast<std::size_t>(count)), c.bytes) << c.text;
  }
}

TEST(Base64String, Rfc4648Vectors) {
  struct Case {
    std::string data, text;
  } cases[] = {{"", ""},
               {"f", "Zg=="},
               {"fo", "Zm8="},
               {"foo", "Zm9v"},
               {"foob", "Zm9vYg=="},
               {"fooba", "Zm9vYmE="},
               {"foobar", "Zm9vYmFy"}};
  for (const auto& c : cases) EXPECT_EQ(Base64EncodeString(c.data, false), c.text);
  EXPECT_EQ(Base64EncodeString("\xFB\xFF", false), "+/8=");
  // With the second argument true, '+' and '/' become '-' and '_'.
  EXPECT_EQ(Base64EncodeString("\xFB\xFF", true), "-_8=");
}

TEST(Base64File, RoundTripAcrossChunks) {
  kit::TempWorld world;
  std::string data;
  // A 7000-byte input whose values cycle through every byte value.
  for (int i = 0; i < 7000; ++i) data.push_back(static_cast<char>(i * 31 % 256));
  std::string plain = world.WriteFile("plain.bin", data);
  std::string encodedPath = world.Path("encoded.txt");
  std::string decodedPath = world.Path("decoded.bin");

  FILE* in = std::fopen(plain.c_str(), "rb");
  FILE* out = std::fopen(encodedPath.c_str(), "wb");
  EXPECT_NE(Base64EncodeFile(in, out), 0);
  std::fclose(in);
  std::fclose(out);
  std::string encoded = kit::ReadFile(encodedPath);
  // The file encoder writes one unbroken line, equal to what the string encoder gives.
  EXPECT_EQ(encoded, Base64EncodeString(data, false));

  // Line breaks in the stream are skipped.
  std::string wrapped;
  // Wraps the text every 76 characters, so decoding has to skip the CRLFs.
  for (std::size_t i = 0; i < encoded.size(); i += 76) wrapped += encoded.substr(i, 76) + "\r\n";
  world.WriteFile("wrapped.txt", wrapped);
  in = std::fopen(world.Path("wrapped.txt").c_str(), "rb");
  out = std::fopen(decodedPath.c_str(), "wb");
  EXPECT_NE(Base64DecodeFile(in, out), 0);
  std::fclose(in);
  std::fclose(out);
  EXPECT_EQ(kit::ReadFile(decodedPath), data);
}

TEST(DataUri, TypeFromTheExtension) {
  kit::TempWorld world;
  // The type comes from the extension in lower case, even when the name has it in capitals.
  std::string png = world.WriteFile("x/logo.PNG", "abc");
  EXPECT_EQ(ImageFileToDataUri(Utf8ToWide(png)), "data:image/png;base64,YWJj");
  std::string svg = world.WriteFile("x/pic.svg", "<svg/>");
  EXPECT_EQ(ImageFileToDataUri(Utf8ToWide(svg)).rfind("data:image/svg+xml;base64,", 0), 0u);
  std::string chinese = world.WriteFile("x/\xE5\x9B\xBE.jpg", "ab");
  EXPECT_EQ(ImageFileToDataUri(Utf8ToWide(chinese)), "data:image/jpg;base64,YWI=");
  // FileToDataUriA takes a narrow UTF-8 path and the image type as arguments.
  EXPECT_EQ(FileToDataUriA(chinese, "gif"), "data:image/gif;base64,YWI=");
}

TEST(DataUri, NoImage) {
  kit::TempWorld world;
  EXPECT_EQ(ImageFileToDataUri(Utf8ToWide(world.WriteFile("empty.png", ""))), "");
  // Empty files and files over 10 MiB give an empty string, while exactly 10 MiB is still encoded.
  EXPECT_EQ(ImageFileToDataUri(Utf8ToWide(world.WriteFile("big.png", std::string(10 * 1024 * 1024 + 1, 'x')))), "");
  EXPECT_NE(ImageFileToDataUri(Utf8ToWide(world.WriteFile("max.png", std::string(10 * 1024 * 1024, 'x')))), "");
  EXPECT_EQ(ImageFileToDataUri(L".png"), "");
  EXPECT_EQ(ImageFileToDataUri(Utf8ToWide(world.Path("missing.png"))), "");
  EXPECT_EQ(FileToDataUri(Utf8ToWide(world.Path("missing.png")), "png"), "");
}

}  // namespace
}  // namespace GAMELAUNCHER
