/*
 * Holds the hall link's AES key and its fixed IV. Encipher pads with PKCS7 and returns base64;
 * Decipher decodes the base64, decrypts the blocks and strips the padding itself. Either returns
 * an empty string when the cipher call fails.
 */
#include "channels/store/r2games/r2_link_cipher.h"

#include "channels/store/r2games/r2games_settings.h"
#include "support/text/base64.h"
#include "support/text/base64_codecs.h"

namespace GAMELAUNCHER {

std::optional<R2LinkCipher> R2LinkCipher::FromAppKey(const std::string& opAppKey) {
  const std::optional<AesBytes> key = AesBytesFromHex(opAppKey);
  if (!key) return std::nullopt;
  return R2LinkCipher(*key);
}

R2LinkCipher::R2LinkCipher(const AesBytes& key) : key_(key), iv_(*AesBytesFromHex(kR2LinkIvHex)) {}

std::string R2LinkCipher::Encipher(const std::string& plain) const {
  const std::optional<std::string> cipher = AesEncryptPkcs7(key_, iv_, plain);
  return cipher ? Base64EncodeString(*cipher, false) : "";
}

std::string R2LinkCipher::Decipher(const std::string& base64) const {
  std::optional<std::string> plain = AesDecryptBlocks(key_, iv_, Base64().Decode(base64));
  if (!plain) return "";
  const unsigned char padding = static_cast<unsigned char>(plain->back());
  // A last byte outside 1..16 is not taken as padding, so the text is kept whole.
  if (padding >= 1 && padding <= 16) plain->resize(plain->size() - padding);
  return *plain;
}

}  // namespace GAMELAUNCHER
