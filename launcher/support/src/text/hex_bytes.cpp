#include "support/text/hex_bytes.h"

#include <cstring>

namespace GAMELAUNCHER {
namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool HexToBytes(const char* hex, char* out, unsigned outSize) {
  if (!hex || !out) return false;
  const std::size_t length = std::strlen(hex);
  if (length % 2 != 0 || outSize < length / 2) return false;
  for (std::size_t i = 0; i < length; i += 2) {
    const int high = DigitValue(hex[i]);
    const int low = DigitValue(hex[i + 1]);
    if (high < 0 || low < 0) return false;
    out[i / 2] = static_cast<char>(high * 16 + low);
  }
  return true;
}

}  // namespace GAMELAUNCHER
