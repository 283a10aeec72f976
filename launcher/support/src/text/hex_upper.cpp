/*
 * Uppercase hex helpers built on BytesToHex, which already emits uppercase digits.
 */
#include "support/text/hex_upper.h"

#include "support/text/hex_text.h"

namespace GAMELAUNCHER {

std::string BytesToHexUpper(const unsigned char* data, unsigned length) { return BytesToHex(data, length); }

int BytesToHexUpperInto(const unsigned char* data, unsigned length, char* out) {
  // Null input or zero length gives 0. Otherwise 2 * length characters are copied with no NUL.
  if (!data || !out || length == 0) return 0;
  std::string hex = BytesToHex(data, length);
  hex.copy(out, hex.size());
  return static_cast<int>(hex.size());
}

}  // namespace GAMELAUNCHER
