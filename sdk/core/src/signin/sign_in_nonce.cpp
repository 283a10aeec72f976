/*
 * Makes a sign-in nonce from OpenSSL's RAND_bytes as hex text.
 */
#include "signin/sign_in_nonce.h"

#include <openssl/rand.h>

namespace PelmorSDKPC {

std::optional<std::string> makeSignInNonce() {
  unsigned char bytes[16];
  if (RAND_bytes(bytes, sizeof bytes) != 1) return std::nullopt;
  static const char kHex[] = "0123456789abcdef";
  std::string nonce;
  for (unsigned char byte : bytes) {
    // High nibble first, so byte 0xA7 becomes "a7".
    nonce += kHex[byte >> 4];
    nonce += kHex[byte & 0x0F];
  }
  return nonce;
}

}  // namespace PelmorSDKPC
