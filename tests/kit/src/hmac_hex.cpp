/*
 * Computes the HMAC-SHA256 of data under key with OpenSSL and returns it as lowercase hex, two
 * characters per digest byte.
 */
#include "kit/hmac_hex.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace kit {

std::string HmacSha256Hex(const std::string& key, const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  static const unsigned char kNoByte = 0;  // OpenSSL refuses a null key, and an empty key is a key
  // The key length stays 0, so the one-byte buffer only gives OpenSSL a non-null pointer.
  const void* keyBytes = key.empty() ? static_cast<const void*>(&kNoByte) : key.data();
  HMAC(EVP_sha256(), keyBytes, static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
       data.size(), digest, &length);
  static const char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    // High nibble first: the byte 0xA7 gives "a7".
    hex += kHex[digest[i] >> 4];
    hex += kHex[digest[i] & 0x0F];
  }
  return hex;
}

}  // namespace kit
