/*
 * Deciphers and enciphers page records through AesDecrypt and AesEncrypt; every failure returns an
 * empty string.
 */
#include "channels/shared/page_login/page_record_cipher.h"

#include <vector>

#include "support/crypto/aes_cipher.h"

namespace GAMELAUNCHER {

std::string DecipherPageRecord(const char* key, const std::string& bytes) {
  // Empty input or input over kMaxPageRecordBytes is refused; the plain buffer matches the input
  // size.
  if (bytes.empty() || bytes.size() > kMaxPageRecordBytes) return "";
  std::vector<char> plain(bytes.size());
  const int length = AesDecrypt(key, bytes.data(), static_cast<int>(bytes.size()), plain.data(), false);
  if (length <= 0) return "";
  std::string text(plain.data(), static_cast<std::size_t>(length));
  // The cipher fills the last block with zero bytes.
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

std::string EncipherPageRecord(const char* key, const std::string& text) {
  // Sixteen extra bytes leave room for the cipher to pad up to a whole block.
  std::vector<char> cipher(text.size() + 16);
  const int length = AesEncrypt(key, text.data(), static_cast<int>(text.size()), cipher.data(), false);
  if (length <= 0) return "";
  return std::string(cipher.data(), static_cast<std::size_t>(length));
}

}  // namespace GAMELAUNCHER
