/*
 * Converts an even-length hex string into bytes, two digits per byte, e.g. "4a" gives 4 * 16 + 10
 * = 74.
 */
#include "support/text/hex_bytes.h"

#include <cstring>

#include "internal/hex_nibble.h"

namespace GAMELAUNCHER {

bool HexToBytes(const char* hex, char* out, unsigned outSize) {
  if (!hex || !out) return false;
  const std::size_t length = std::strlen(hex);
  // Odd lengths and short buffers are rejected before anything is written.
  if (length % 2 != 0 || outSize < length / 2) return false;
  for (std::size_t i = 0; i < length; i += 2) {
    const int high = HexNibbleValue(hex[i]);
    const int low = HexNibbleValue(hex[i + 1]);
    // An invalid digit returns false, but the bytes already decoded stay in out.
    if (high < 0 || low < 0) return false;
    out[i / 2] = static_cast<char>(high * 16 + low);
  }
  return true;
}

}  // namespace GAMELAUNCHER
