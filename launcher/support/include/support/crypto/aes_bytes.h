// AES-128-CBC over byte strings, for peers whose key and IV are 16 bytes given as hex text (such
// as a hall's "op_app_key") rather than the 16 characters of aes_cipher.h.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace GAMELAUNCHER {

// A key or IV of AES-128.
using AesBytes = std::array<unsigned char, 16>;

// The first 32 characters of hex read as 16 pairs of hex digits, either case ("a2" and "A2" are
// 0xA2). Nothing when there are fewer than 32 characters or one of them is not a hex digit.
std::optional<AesBytes> AesBytesFromHex(std::string_view hex);

// The text PKCS#7-padded (1 to 16 bytes of their own count) and enciphered; nothing only when
// the cipher fails.
std::optional<std::string> AesEncryptPkcs7(const AesBytes& key, const AesBytes& iv, std::string_view plain);
// The deciphered bytes with any padding left in place, for the caller's own rule; nothing when
// the length is not a positive multiple of 16 or the cipher fails.
std::optional<std::string> AesDecryptBlocks(const AesBytes& key, const AesBytes& iv, std::string_view cipher);

}  // namespace GAMELAUNCHER
