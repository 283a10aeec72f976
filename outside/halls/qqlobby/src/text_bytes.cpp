/*
 * Byte helpers: a UTF-8 test that leans on the JSON library's strict serializer, and base64
 * through OpenSSL.
 */
#include "text_bytes.h"

#include <openssl/evp.h>

#include <nlohmann/json.hpp>

namespace qqlobby {

bool IsUtf8(std::string_view bytes) {
  try {
    // The strict writer refuses what is not UTF-8.
    nlohmann::json(std::string(bytes)).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

std::string ToBase64(std::string_view bytes) {
  // Room for four characters per started group of three bytes, plus the NUL that EVP_EncodeBlock
  // writes. For example, 20 bytes gives 4*7+1 = 29.
  std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
  const int length =
      EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  // Drops the NUL, leaving 28 characters in that example.
  text.resize(static_cast<size_t>(length));
  return text;
}

}  // namespace qqlobby
