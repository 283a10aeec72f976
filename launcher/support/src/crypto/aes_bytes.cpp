/*
 * Turns hex text into key or IV bytes and runs AES-CBC over whole strings through AesCbc:
 * encryption adds PKCS#7 padding, decryption returns every block as it is, padding included. A
 * failure gives an empty optional.
 */
#include "support/crypto/aes_bytes.h"

#include "internal/aes_cbc.h"
#include "support/text/hex_bytes.h"

namespace GAMELAUNCHER {
namespace {

constexpr std::size_t kHexDigits = 2 * AesCbc::kBlock;

}  // namespace

std::optional<AesBytes> AesBytesFromHex(std::string_view hex) {
  // Only the first kHexDigits characters are read, two per byte; anything after them is ignored.
  if (hex.size() < kHexDigits) return std::nullopt;
  const std::string digits(hex.substr(0, kHexDigits));
  // HexToBytes would stop at a NUL and leave the rest of the key zero.
  if (digits.find('\0') != std::string::npos) return std::nullopt;
  AesBytes bytes{};
  if (!HexToBytes(digits.c_str(), reinterpret_cast<char*>(bytes.data()), static_cast<unsigned>(bytes.size()))) {
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> AesEncryptPkcs7(const AesBytes& key, const AesBytes& iv, std::string_view plain) {
  // pad is 1 to kBlock and never 0: with a block of 16, 20 bytes get 12 bytes of 0x0C, and 32
  // bytes get a whole block of 0x10, giving 48.
  const std::size_t pad = AesCbc::kBlock - plain.size() % AesCbc::kBlock;
  std::string padded(plain);
  padded.append(pad, static_cast<char>(pad));
  std::string cipher(padded.size(), '\0');
  AesCbc pass(true, key.data(), iv.data());
  if (!pass.Run(padded.data(), padded.size(), cipher.data())) return std::nullopt;
  return cipher;
}

std::optional<std::string> AesDecryptBlocks(const AesBytes& key, const AesBytes& iv, std::string_view cipher) {
  if (cipher.empty()) return std::nullopt;
  std::string plain(cipher.size(), '\0');
  AesCbc pass(false, key.data(), iv.data());
  if (!pass.Run(cipher.data(), cipher.size(), plain.data())) return std::nullopt;
  return plain;
}

}  // namespace GAMELAUNCHER
