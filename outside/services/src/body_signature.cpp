/*
 * Checks a header value against the hex HMAC-SHA256 of the body, comparing with CRYPTO_memcmp once
 * the lengths agree; an empty expected value never matches.
 */
#include "body_signature.h"

#include <openssl/crypto.h>

#include "hmac_hex.h"

namespace services {

bool SignatureHolds(const BodySignature& signature, const std::string& value, const std::string& body) {
  const std::string expected = HmacSha256Hex(signature.key, body);
  return !expected.empty() && value.size() == expected.size() &&
         CRYPTO_memcmp(value.data(), expected.data(), expected.size()) == 0;
}

}  // namespace services
