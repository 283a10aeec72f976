/*
 * Tests the MD5 helpers: a context driven by Md5Init, Md5Update and Md5Final, the one-shot
 * Md5String and Md5Buffer, and file hashing through narrow and wide paths. It also checks
 * conversion between a 16-byte digest and 32 hex characters. HexOf wraps Md5DigestToHex so every
 * check compares text.
 */
#include <gtest/gtest.h>

#include <string>

#include "kit/temp_world.h"
#include "support/crypto/md5.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

std::string HexOf(const unsigned char digest[16]) {
  char hex[33];
  // Md5DigestToHex writes 32 characters plus a terminator into the 33-byte buffer and returns 32.
  EXPECT_EQ(Md5DigestToHex(digest, hex), 32);
  return hex;
}

TEST(Md5, Rfc1321TestSuite) {
  struct Case {
    std::string text, digest;
  } cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const auto& c : cases) {
    unsigned char digest[16];
    Md5String(c.text.c_str(), digest);
    EXPECT_EQ(HexOf(digest), c.digest) << c.text;
    char hex[33];
    // Md5StringHex must agree with hashing then converting, and also returns 32.
    EXPECT_EQ(Md5StringHex(c.text.c_str(), hex), 32);
    EXPECT_EQ(std::string(hex), c.digest);
  }
}

TEST(Md5, IncrementalAndBufferAgree) {
  Md5Context context;
  Md5Init(context);
  Md5Update(context, "message ", 8);
  Md5Update(context, "digest", 6);
  unsigned char digest[16];
  Md5Final(context, digest);
  EXPECT_EQ(HexOf(digest), "f96b697d7cb7938d525a2f31aaf161d0");
  // A context is reusable after Md5Init.
  Md5Init(context);
  Md5Final(context, digest);
  EXPECT_EQ(HexOf(digest), "d41d8cd98f00b204e9800998ecf8427e");
  // Md5Buffer takes an explicit length, so the NUL and the "b" after it are hashed too.
  Md5Buffer("a\0b", 3, digest);
  unsigned char other[16];
  Md5String("a", other);
  EXPECT_NE(HexOf(digest), HexOf(other));  // NUL bytes are hashed
}

TEST(Md5, Files) {
  kit::TempWorld world;
  unsigned char digest[16];
  EXPECT_TRUE(Md5FileW(Utf8ToWide(world.WriteFile("empty", "")).c_str(), digest));
  EXPECT_EQ(HexOf(digest), "d41d8cd98f00b204e9800998ecf8427e");
  std::string block(1024, 'q');
  // The path has a non-ASCII directory name, given as UTF-8 to the narrow-path function.
  std::string exact = world.WriteFile("\xE6\x96\x87/exact", block);
  EXPECT_TRUE(Md5FileA(exact.c_str(), digest));
  unsigned char expected[16];
  Md5Buffer(block.data(), 1024, expected);
  EXPECT_EQ(HexOf(digest), HexOf(expected));
  // Two copies of the block plus a 4-byte tail, so the file is longer than the block and does not
  // end on a block boundary.
  std::string larger = block + block + "tail";
  EXPECT_TRUE(Md5FileW(Utf8ToWide(world.WriteFile("larger", larger)).c_str(), digest));
  Md5Buffer(larger.data(), static_cast<int>(larger.size()), expected);
  EXPECT_EQ(HexOf(digest), HexOf(expected));
  EXPECT_FALSE(Md5FileW(Utf8ToWide(world.Path("missing")).c_str(), digest));
  EXPECT_FALSE(Md5FileA(nullptr, digest));
}

TEST(Md5, FileOfSeveralReads) {
  kit::TempWorld world;
  std::string content;
  // Large enough to need several reads and ends off any round size; the bytes vary, so a skipped
  // or repeated chunk would change the digest.
  for (unsigned i = 0; content.size() < 3 * 128 * 1024 + 77; ++i) content += static_cast<char>((i * 2654435761u) >> 24);
  unsigned char digest[16];
  EXPECT_TRUE(Md5FileW(Utf8ToWide(world.WriteFile("several", content)).c_str(), digest));
  unsigned char expected[16];
  Md5Buffer(content.data(), static_cast<int>(content.size()), expected);
  EXPECT_EQ(HexOf(digest), HexOf(expected));
}

TEST(Md5, HexBackToDigest) {
  unsigned char digest[16] = {};
  // Md5HexToDigest returns how many bytes it filled: 32 digits give 16, upper-case "ABCD" gives 2,
  // and it stops at the first pair that is not hex, so "12x4" gives 1.
  EXPECT_EQ(Md5HexToDigest("900150983cd24fb0d6963f7d28e17f72", digest), 16);
  EXPECT_EQ(HexOf(digest), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(Md5HexToDigest("ABCD", digest), 2);
  EXPECT_EQ(digest[0], 0xAB);
  EXPECT_EQ(Md5HexToDigest("12x4", digest), 1);
  EXPECT_EQ(Md5HexToDigest("", digest), 0);
}

}  // namespace
}  // namespace GAMELAUNCHER
