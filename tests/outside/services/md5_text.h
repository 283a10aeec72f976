// MD5 as 32 lower-case hex digits, as a caller of a signed route computes it.
#pragma once

#include <openssl/evp.h>

#include <cstdio>
#include <string>

namespace services_test {

inline std::string Md5Text(const std::string& text) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
  std::string hex;
  char pair[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

}  // namespace services_test
