#include "body_signature.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>

namespace services {

bool SignatureHolds(const BodySignature& signature, const std::string& value, const std::string& body) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  static const unsigned char kNoByte = 0;  // OpenSSL refuses a null key, and an empty key is a key
  const void* key = signature.key.empty() ? static_cast<const void*>(&kNoByte) : signature.key.data();
  if (!HMAC(EVP_sha256(), key, static_cast<int>(signature.key.size()),
            reinterpret_cast<const unsigned char*>(body.data()), body.size(), digest, &length)) {
    return false;
  }
  static const char kHex[] = "0123456789abcdef";
  std::string expected;
  for (unsigned int i = 0; i < length; ++i) {
    expected += kHex[digest[i] >> 4];
    expected += kHex[digest[i] & 0x0F];
  }
  return value.size() == expected.size() && CRYPTO_memcmp(value.data(), expected.data(), expected.size()) == 0;
}

}  // namespace services
