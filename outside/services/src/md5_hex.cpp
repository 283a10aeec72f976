/*
 * MD5 of a text through OpenSSL's one-shot EVP_Digest, written out two hex digits per byte.
 */
#include "md5_hex.h"

#include <openssl/evp.h>

#include <cstdio>

namespace services {

std::string Md5Hex(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr) != 1) return "";
  std::string hex;
  // Room for two digits and the NUL that snprintf writes.
  char pair[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

}  // namespace services
