/*
 * Builds, once, a 256-entry table mapping each byte to its index in kBase64Alphabet, with -1 for
 * bytes outside that alphabet.
 */
#include "internal/base64_alphabet.h"

namespace GAMELAUNCHER {

const std::array<signed char, 256>& Base64Values() {
  static const std::array<signed char, 256> values = [] {
    std::array<signed char, 256> table{};
    table.fill(-1);
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(kBase64Alphabet[i])] = static_cast<signed char>(i);
    return table;
  }();
  return values;
}

}  // namespace GAMELAUNCHER
