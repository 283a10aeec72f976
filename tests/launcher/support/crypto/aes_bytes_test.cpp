/*
 * Tests the AesBytes helpers. AesBytesFromHex turns 32 hex characters into the 16 bytes of a key
 * or IV. AesEncryptPkcs7 ciphers in CBC with PKCS#7 padding. AesDecryptBlocks deciphers whole
 * blocks without stripping the padding, so round trips compare against the plaintext plus its pad
 * bytes.
 */
#include "support/crypto/aes_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace GAMELAUNCHER {
namespace {

// Reads two hex digits per byte; an odd trailing digit is dropped.
std::string BytesOfHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Copies the bytes into a string so they compare directly with BytesOfHex output.
std::string TextOf(const AesBytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

TEST(AesBytes, KeyFromHexText) {
  const std::string key = BytesOfHex("2b7e151628aed2a6abf7158809cf4f3c");
  struct Case {
    const char* name;
    std::string hex;
    bool usable;
  } cases[] = {
      {"lower case", "2b7e151628aed2a6abf7158809cf4f3c", true},
      {"upper case", "2B7E151628AED2A6ABF7158809CF4F3C", true},
      {"only the first 32 characters count", "2b7e151628aed2a6abf7158809cf4f3c-tail-not-hex", true},
      {"31 characters", "2b7e151628aed2a6abf7158809cf4f3", false},
      {"empty", "", false},
      {"a character that is no hex digit", "2b7e151628aed2a6abf7158809cf4f3g", false},
      {"a NUL inside", std::string("2b7e1516") + std::string(1, '\0') + "8aed2a6abf7158809cf4f3c0", false},
  };
  for (const Case& c : cases) {
    const auto bytes = AesBytesFromHex(c.hex);
    ASSERT_EQ(bytes.has_value(), c.usable) << c.name;
    if (c.usable) {
      EXPECT_EQ(TextOf(*bytes), key) << c.name;
    }
  }
}

TEST(AesBytes, PublishedCbcVectorThenOneBlockOfPadding) {
  const AesBytes key = *AesBytesFromHex("2b7e151628aed2a6abf7158809cf4f3c");
  const AesBytes iv = *AesBytesFromHex("000102030405060708090a0b0c0d0e0f");
  const std::string plain = BytesOfHex("6bc1bee22e409f96e93d7e117393172a");
  const auto cipher = AesEncryptPkcs7(key, iv, plain);
  ASSERT_TRUE(cipher);
  // A 16-byte input gains a full extra block of 0x10 padding, so the cipher is 32 bytes and only
  // its first block is compared.
  ASSERT_EQ(cipher->size(), 32u);
  EXPECT_EQ(cipher->substr(0, 16), BytesOfHex("7649abac8119b246cee98e9b12e9197d"));
  const auto back = AesDecryptBlocks(key, iv, *cipher);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, plain + std::string(16, '\x10'));
}

TEST(AesBytes, PaddingFillsToTheNextBlockAndStaysOnDeciphering) {
  const AesBytes key = *AesBytesFromHex("000102030405060708090a0b0c0d0e0f");
  const AesBytes iv = *AesBytesFromHex("c2a0e6b4d19f3c7a8e5b20d6f4a1c93e");
  for (std::size_t length : {0u, 1u, 15u, 16u, 17u, 100u}) {
    const std::string plain(length, 'p');
    const auto cipher = AesEncryptPkcs7(key, iv, plain);
    ASSERT_TRUE(cipher) << length;
    // An aligned input still gets padding: 16 gives 16 - 0 = 16 pad bytes, 17 gives 16 - 1 = 15,
    // and 0 gives a whole block of 16.
    const std::size_t pad = 16 - length % 16;
    EXPECT_EQ(cipher->size(), length + pad) << length;
    const auto back = AesDecryptBlocks(key, iv, *cipher);
    ASSERT_TRUE(back) << length;
    EXPECT_EQ(*back, plain + std::string(pad, static_cast<char>(pad))) << length;
  }
}

TEST(AesBytes, DecipheringNeedsWholeBlocks) {
  const AesBytes key{};
  const AesBytes iv{};
  for (std::size_t length : {0u, 1u, 15u, 17u, 31u}) {
    // Any length that is not a nonzero multiple of 16 is refused; the key and IV play no part in
    // that check.
    EXPECT_FALSE(AesDecryptBlocks(key, iv, std::string(length, 'c'))) << length;
  }
  // 32 bytes are accepted whatever they decipher to.
  EXPECT_TRUE(AesDecryptBlocks(key, iv, std::string(32, 'c')));
}

}  // namespace
}  // namespace GAMELAUNCHER
