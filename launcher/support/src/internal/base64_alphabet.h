// The standard base64 alphabet of RFC 4648, its reverse table, and the one encoder of the
// library's base64 codecs.
#pragma once

#include <array>
#include <cstddef>

namespace GAMELAUNCHER {

inline constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of each byte in the alphabet, -1 for bytes outside it.
const std::array<signed char, 256>& Base64Values();

// The base64 of the bytes with "=" padding, one character at a time through put(char). With a
// line length, "\r\n" follows every lineLength characters of full groups (never the padded tail).
template <class Put>
void EncodeBase64(const unsigned char* data, std::size_t length, const char* alphabet, std::size_t lineLength,
                  Put put) {
  std::size_t i = 0;
  std::size_t lineChars = 0;
  for (; i + 3 <= length; i += 3) {
    const unsigned group = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) put(alphabet[(group >> shift) & 0x3F]);
    lineChars += 4;
    if (lineLength != 0 && lineChars == lineLength) {
      put('\r');
      put('\n');
      lineChars = 0;
    }
  }
  if (length - i == 1) {
    put(alphabet[data[i] >> 2]);
    put(alphabet[(data[i] & 0x03) << 4]);
    put('=');
    put('=');
  } else if (length - i == 2) {
    put(alphabet[data[i] >> 2]);
    put(alphabet[((data[i] & 0x03) << 4) | (data[i + 1] >> 4)]);
    put(alphabet[(data[i + 1] & 0x0F) << 2]);
    put('=');
  }
}

}  // namespace GAMELAUNCHER
