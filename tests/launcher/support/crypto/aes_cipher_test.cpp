/*
 * Tests the buffer-level AES functions and PKCS#7 helpers. AesEncrypt and AesDecrypt take a key,
 * input, length and output buffer and return the bytes written, or 0 on failure. Their flag
 * switches the input mode: PKCS#7 padding of text when encrypting, base64 decoding when
 * deciphering. AesEncryptWithIv and AesDecryptWithIv take an IV string, and Pkcs7Pad and
 * Pkcs7Unpad work in place on NUL-terminated buffers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/crypto/aes_cipher.h"
#include "support/crypto/pkcs7.h"
#include "support/text/base64_bytes.h"

namespace GAMELAUNCHER {
namespace {

std::string FromHex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

// Sixteen characters, used as the raw bytes of a 16-byte key.
const char kKey[] = "0123456789abcdef";

TEST(Aes, NistCbcVectorUnderTheBuiltInIv) {
  // The first NIST block, shifted by the difference between the NIST IV and the built-in one, so
  // that the ciphertext is the published one.
  std::string key = FromHex("2b7e151628aed2a6abf7158809cf4f3c");
  std::string plain = FromHex(
      "5fa7db83620fced4915b026e14f27c1d"
      "ae2d8a571e03ac9c9eb76fac45af8e51");
  std::string expected = FromHex(
      "7649abac8119b246cee98e9b12e9197d"
      "5086cb9b507219ee95db113a917678b2");
  std::vector<char> out(32);
  // With the flag false the input is taken as raw bytes; 32 bytes in give 32 out.
  ASSERT_EQ(AesEncrypt(key.data(), plain.data(), 32, out.data(), false), 32);
  EXPECT_EQ(std::string(out.data(), 32), expected);
  std::vector<char> back(32);
  ASSERT_EQ(AesDecrypt(key.data(), expected.data(), 32, back.data(), false), 32);
  EXPECT_EQ(std::string(back.data(), 32), plain);
}

TEST(Aes, RawInputIsZeroFilledAndKeepsItsPadding) {
  std::string plain = "twenty bytes of data";
  std::vector<char> cipher(48, '\x55');
  ASSERT_EQ(AesEncrypt(kKey, plain.data(), 20, cipher.data(), false), 32);
  EXPECT_EQ(cipher[32], '\x55');  // nothing past the rounded length
  std::vector<char> back(48, '\x55');
  ASSERT_EQ(AesDecrypt(kKey, cipher.data(), 32, back.data(), false), 32);
  // Deciphering keeps the 12 zero fill bytes: 20 + 12 = 32.
  EXPECT_EQ(std::string(back.data(), 32), plain + std::string(12, '\0'));
  EXPECT_EQ(back[32], '\x55');
}

TEST(Aes, Base64InputKnownAnswer) {
  // openssl enc -aes-128-cbc -nopad with the same key and IV.
  const char text[] = "rc/SpHc8FdcWJF5/CT2HsA==";
  std::vector<char> out(32);
  // With the flag true the text is base64-decoded first: 24 characters give 16 bytes, one block.
  ASSERT_EQ(AesDecrypt(kKey, text, sizeof text - 1, out.data(), true), 16);
  EXPECT_EQ(std::string(out.data(), 16), "sixteen byte txt");
  const char wrapped[] = "rc/SpHc8\r\nFdcWJF5/CT2HsA==\r\n";
  // CR and LF inside the base64 text are skipped.
  ASSERT_EQ(AesDecrypt(kKey, wrapped, sizeof wrapped - 1, out.data(), true), 16);
}

TEST(Aes, BadInputIsAFailureValue) {
  std::vector<char> out(70000, '\x55');
  const std::string cipher(32, 'x');
  // Each of these bad inputs returns 0: a null key, a length that is not whole blocks, negative or
  // zero lengths, a character outside base64, a misplaced '=', and 4 characters that decode to
  // only 3 bytes.
  EXPECT_EQ(AesDecrypt(nullptr, cipher.data(), 32, out.data(), false), 0);
  EXPECT_EQ(AesDecrypt(kKey, cipher.data(), 20, out.data(), false), 0);  // not whole blocks
  EXPECT_EQ(AesDecrypt(kKey, cipher.data(), -16, out.data(), false), 0);
  EXPECT_EQ(AesDecrypt(kKey, cipher.data(), 0, out.data(), false), 0);
  const char notBase64[] = "rc/SpHc8FdcWJF5/CT2H-A==";
  EXPECT_EQ(AesDecrypt(kKey, notBase64, sizeof notBase64 - 1, out.data(), true), 0);
  const char badPadding[] = "rc/SpHc8FdcWJF5/CT2HsA=x";
  EXPECT_EQ(AesDecrypt(kKey, badPadding, sizeof badPadding - 1, out.data(), true), 0);
  const char shortBlock[] = "YWJj";
  EXPECT_EQ(AesDecrypt(kKey, shortBlock, sizeof shortBlock - 1, out.data(), true), 0);
  // More than the 65536-byte work area once decoded.
  std::string big = Base64EncodeBytes(reinterpret_cast<const unsigned char*>(out.data()), 65536 + 16);
  // 65536 + 16 decoded bytes pass the work area and fail; exactly 65536 fit and all of them are
  // deciphered.
  EXPECT_EQ(AesDecrypt(kKey, big.data(), static_cast<int>(big.size()), out.data(), true), 0);
  std::string fits = Base64EncodeBytes(reinterpret_cast<const unsigned char*>(out.data()), 65536);
  EXPECT_EQ(AesDecrypt(kKey, fits.data(), static_cast<int>(fits.size()), out.data(), true), 65536);
  EXPECT_EQ(AesEncrypt(nullptr, cipher.data(), 32, out.data(), false), 0);
}

TEST(Aes, TextInputIsPkcs7PaddedAndCut) {
  std::vector<char> out(40000);
  // Text mode pads the 5 bytes with 11 bytes of 0x0b to fill one block; deciphering in raw mode
  // shows the pad.
  ASSERT_EQ(AesEncrypt(kKey, "hello", 5, out.data(), true), 16);
  std::vector<char> back(16);
  ASSERT_EQ(AesDecrypt(kKey, out.data(), 16, back.data(), false), 16);
  EXPECT_EQ(std::string(back.data(), 16), "hello" + std::string(11, '\x0b'));

  std::string longText(40000, 't');
  // Text input is cut before padding: 40000 bytes give 30720, whose last byte is a single 0x01
  // pad, so 30719 text bytes survive.
  ASSERT_EQ(AesEncrypt(kKey, longText.c_str(), 40000, out.data(), true), 30720);
  std::vector<char> longBack(30720);
  ASSERT_EQ(AesDecrypt(kKey, out.data(), 30720, longBack.data(), false), 30720);
  EXPECT_EQ(std::string(longBack.data(), 30719), longText.substr(0, 30719));
  EXPECT_EQ(longBack[30719], '\x01');
}

TEST(Aes, IvVariantsRoundTrip) {
  char cipher[64] = {};
  // 14 characters of text pad with two 0x02 bytes to 16.
  ASSERT_TRUE(AesEncryptWithIv("attack at dawn", cipher, kKey, "short iv"));
  char plain[64] = {};
  // The deciphering variant reads its input up to the first zero byte; this ciphertext has none.
  ASSERT_EQ(std::string(cipher, 16).find('\0'), std::string::npos);
  ASSERT_TRUE(AesDecryptWithIv(cipher, plain, kKey, "short iv"));
  EXPECT_EQ(std::string(plain, 16), "attack at dawn\x02\x02");
  char otherIv[64] = {};
  // A different IV still deciphers without error but yields different bytes.
  ASSERT_TRUE(AesDecryptWithIv(cipher, otherIv, kKey, "another iv"));
  EXPECT_NE(std::string(otherIv, 16), std::string(plain, 16));
  EXPECT_FALSE(AesEncryptWithIv(nullptr, cipher, kKey, "iv"));
  EXPECT_FALSE(AesEncryptWithIv("x", nullptr, kKey, "iv"));
  EXPECT_FALSE(AesDecryptWithIv("x", plain, nullptr, "iv"));
  // 11 characters are not a whole block, so deciphering fails.
  EXPECT_FALSE(AesDecryptWithIv("not sixteen", plain, kKey, "iv"));
}

TEST(Pkcs7, PadAndUnpad) {
  char text[64] = "0123456789abcdef";
  // A 16-byte string gains a whole block of 0x10, returns the new length 32 and is terminated
  // again at byte 32.
  EXPECT_EQ(Pkcs7Pad(text), 32);
  EXPECT_EQ(std::string(text + 16, 16), std::string(16, '\x10'));
  EXPECT_EQ(text[32], '\0');
  // Unpad returns how many pad bytes it removed, 16 here and 11 below, and terminates the text
  // where the pad began.
  EXPECT_EQ(Pkcs7Unpad(text), 16);
  EXPECT_STREQ(text, "0123456789abcdef");

  char five[32] = "hello";
  EXPECT_EQ(Pkcs7Pad(five), 16);
  EXPECT_EQ(std::string(five + 5, 11), std::string(11, '\x0b'));
  EXPECT_EQ(Pkcs7Unpad(five), 11);
  EXPECT_STREQ(five, "hello");

  char invalid[] = "abc\x03\x02";
  // A last byte of 0x02 preceded by 0x03 is no valid pad, so nothing changes and 0 is returned; a
  // pad value of 0x11, above 16, and an empty string also return 0.
  EXPECT_EQ(Pkcs7Unpad(invalid), 0);
  EXPECT_STREQ(invalid, "abc\x03\x02");
  char tooLong[] = "a\x11";
  EXPECT_EQ(Pkcs7Unpad(tooLong), 0);
  char empty[] = "";
  EXPECT_EQ(Pkcs7Unpad(empty), 0);
}

}  // namespace
}  // namespace GAMELAUNCHER
