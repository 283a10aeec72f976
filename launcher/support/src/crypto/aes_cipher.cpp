/*
 * Enciphers and deciphers C buffers with AES-CBC through AesCbc, with keys of 16 characters.
 * AesEncrypt and AesDecrypt use the built-in IV and take text to PKCS#7-pad, raw bytes or base64.
 * The WithIv pair takes its IV as text and works on NUL-terminated input through RunWithIv. Input
 * is first copied into a work buffer of fixed size, so padding never writes into the caller's
 * memory. No decryption strips padding.
 */
#include "support/crypto/aes_cipher.h"

#include <cstring>
#include <vector>

#include "internal/aes_cbc.h"
#include "internal/base64_alphabet.h"
#include "support/crypto/crypto_settings.h"
#include "support/crypto/pkcs7.h"
#include "support/text/base64_bytes.h"

namespace GAMELAUNCHER {
namespace {

// Work buffer sizes: base64 input may decode to at most 65536 bytes, text to pad is cut at 30719
// characters, and IV-mode input is cut at 10239.
constexpr std::size_t kBase64WorkArea = 65536;
constexpr std::size_t kTextWorkArea = 30720;
constexpr std::size_t kIvWorkArea = 10240;

constexpr std::size_t kBlock = AesCbc::kBlock;

// Keys of this API are 16 characters.
const unsigned char* KeyBytes(const char* key) { return reinterpret_cast<const unsigned char*>(key); }

const unsigned char* BuiltInIv() { return reinterpret_cast<const unsigned char*>(kAesIvText); }

// The bytes a base64 text decodes to, when it is well formed: quanta of four characters, line
// breaks only between them, "=" only at the end of the last one.
bool WellFormedBase64(const char* text, std::size_t length, std::size_t& decoded) {
  const auto& values = Base64Values();
  auto valid = [&](char c) { return values[static_cast<unsigned char>(c)] >= 0; };
  decoded = 0;
  bool ended = false;
  // Worked: "QUJD" adds 3, "QUI=" adds 2 and "QQ==" adds 1. After a quantum with "=", any further
  // character except a line break fails.
  for (std::size_t i = 0; i < length;) {
    if (text[i] == '\r' || text[i] == '\n') {
      ++i;
      continue;
    }
    if (ended || length - i < 4) return false;
    const char* q = text + i;
    if (!valid(q[0]) || !valid(q[1])) return false;
    if (q[2] == '=') {
      if (q[3] != '=') return false;
      decoded += 1;
      ended = true;
    } else if (!valid(q[2])) {
      return false;
    } else if (q[3] == '=') {
      decoded += 2;
      ended = true;
    } else if (!valid(q[3])) {
      return false;
    } else {
      decoded += 3;
    }
    i += 4;
  }
  return true;
}

bool RunWithIv(bool encrypt, const char* input, char* output, const char* key, const char* ivText) {
  if (!input || !output || !key) return false;
  unsigned char iv[kBlock] = {};
  // The IV text fills at most 16 bytes; the rest of a shorter or null one stays zero.
  if (ivText) std::memcpy(iv, ivText, strnlen(ivText, kBlock));
  AesCbc cipher(encrypt, KeyBytes(key), iv);
  if (!cipher.ok()) return false;
  std::vector<char> work(kIvWorkArea + 1, '\0');
  std::memcpy(work.data(), input, strnlen(input, kIvWorkArea - 1));
  // Decryption also takes the input as text, so it ends at the first NUL byte. Encryption's
  // longest result is 10239 bytes plus one pad byte, 10240, with the terminator in the work
  // buffer's last byte.
  std::size_t length = encrypt ? static_cast<std::size_t>(Pkcs7Pad(work.data())) : std::strlen(work.data());
  return cipher.Run(work.data(), length, output);
}

}  // namespace

int AesDecrypt(const char* key, const char* input, int inputLength, char* output, bool inputIsBase64) {
  AesCbc cipher(false, KeyBytes(key), BuiltInIv());
  if (!cipher.ok() || !input || !output || inputLength <= 0) return 0;
  if (!inputIsBase64) {
    return cipher.Run(input, static_cast<std::size_t>(inputLength), output) ? inputLength : 0;
  }
  std::size_t decoded = 0;
  // Checking form and size first keeps the decoded bytes inside the work buffer and whole blocks:
  // 44 characters ending in one "=" decode to 32 bytes, two blocks.
  if (!WellFormedBase64(input, static_cast<std::size_t>(inputLength), decoded) || decoded == 0 ||
      decoded > kBase64WorkArea || decoded % kBlock != 0) {
    return 0;
  }
  std::vector<char> work(kBase64WorkArea, '\0');
  int count = 0;
  Base64DecodeBytes(input, inputLength, work.data(), &count);
  return cipher.Run(work.data(), static_cast<std::size_t>(count), output) ? count : 0;
}

int AesEncrypt(const char* key, const char* input, int inputLength, char* output, bool textInput) {
  AesCbc cipher(true, KeyBytes(key), BuiltInIv());
  if (!cipher.ok() || !input || !output) return 0;
  if (textInput) {
    // One byte more than the text area, for the terminator that padding writes.
    std::vector<char> work(kTextWorkArea + 1, '\0');
    // The longest padded length is 30720: 30704 characters plus 16 pad bytes, or 30719 plus 1.
    std::memcpy(work.data(), input, strnlen(input, kTextWorkArea - 1));
    int padded = Pkcs7Pad(work.data());
    return cipher.Run(work.data(), static_cast<std::size_t>(padded), output) ? padded : 0;
  }
  if (inputLength <= 0) return 0;
  const auto length = static_cast<std::size_t>(inputLength);
  const std::size_t whole = length / kBlock * kBlock;
  if (!cipher.Run(input, whole, output)) return 0;
  if (whole == length) return inputLength;
  // A trailing partial block is zero-filled and enciphered as one more block, without PKCS#7: 20
  // bytes give 16 + 16 = 32.
  unsigned char last[kBlock] = {};
  std::memcpy(last, input + whole, length - whole);
  if (!cipher.Run(last, kBlock, output + whole)) return 0;
  return static_cast<int>(whole + kBlock);
}

bool AesDecryptWithIv(const char* input, char* output, const char* key, const char* ivText) {
  return RunWithIv(false, input, output, key, ivText);
}

bool AesEncryptWithIv(const char* input, char* output, const char* key, const char* ivText) {
  return RunWithIv(true, input, output, key, ivText);
}

}  // namespace GAMELAUNCHER
