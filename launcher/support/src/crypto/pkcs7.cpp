/*
 * Adds and strips PKCS#7 padding in 16-byte blocks, in place, on NUL-terminated text.
 */
#include "support/crypto/pkcs7.h"

#include <cstring>

namespace GAMELAUNCHER {

namespace {
constexpr std::size_t kPadBlock = 16;
}

int Pkcs7Pad(char* text) {
  if (!text) return 0;
  std::size_t length = std::strlen(text);
  std::size_t pad = kPadBlock - length % kPadBlock;
  // The buffer needs room for the pad and a terminator: "hello" gets 11 bytes of 0x0B and returns
  // 16.
  std::memset(text + length, static_cast<int>(pad), pad);
  text[length + pad] = '\0';
  return static_cast<int>(length + pad);
}

int Pkcs7Unpad(char* text) {
  if (!text) return 0;
  std::size_t length = std::strlen(text);
  if (length == 0) return 0;
  auto pad = static_cast<unsigned char>(text[length - 1]);
  // If the last pad bytes are not all the same value from 1 to 16, it returns 0 and leaves the
  // text unchanged.
  if (pad < 1 || pad > kPadBlock || pad > length) return 0;
  for (std::size_t i = length - pad; i < length; ++i) {
    if (static_cast<unsigned char>(text[i]) != pad) return 0;
  }
  text[length - pad] = '\0';
  return pad;
}

}  // namespace GAMELAUNCHER
