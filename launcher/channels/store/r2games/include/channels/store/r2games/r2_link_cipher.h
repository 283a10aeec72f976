// The payload cipher of the R2Games link: AES-128-CBC under the key the configuration's
// "op_app_key" gives as hex, with the link's fixed IV, PKCS#7-padded, carried as base64.
#pragma once

#include <optional>
#include <string>

#include "support/crypto/aes_bytes.h"

namespace GAMELAUNCHER {

class R2LinkCipher {
 public:
  // Nothing when the key text holds fewer than 32 hex digits at its start: no link can be spoken.
  static std::optional<R2LinkCipher> FromAppKey(const std::string& opAppKey);

  // The base64 text of the enciphered text; "" only when the cipher fails.
  std::string Encipher(const std::string& plain) const;
  // The text of a base64 payload, its padding removed when its last byte counts 1 to 16; "" for
  // a payload of no whole blocks.
  std::string Decipher(const std::string& base64) const;

 private:
  explicit R2LinkCipher(const AesBytes& key);

  AesBytes key_;
  AesBytes iv_;
};

}  // namespace GAMELAUNCHER
