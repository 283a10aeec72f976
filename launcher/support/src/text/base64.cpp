/*
 * Encodes bytes into Base64 text in a caller's buffer and decodes Base64 text back into bytes.
 * Both directions use the shared alphabet and value table.
 */
#include "support/text/base64.h"

#include "internal/base64_alphabet.h"

namespace GAMELAUNCHER {

Base64::Base64() = default;
Base64::~Base64() = default;

int Base64::Encode(const unsigned char* data, int length, char* out) {
  if (!out) return 1;
  // Null data or a negative length encodes nothing. Since 0 % 3 is 0, the output is then "=". The
  // buffer must also hold that extra "=" and the terminator.
  if (!data || length < 0) length = 0;
  char* p = out;
  constexpr std::size_t kLineLength = 72;
  EncodeBase64(data, static_cast<std::size_t>(length), kBase64Alphabet, kLineLength, [&p](char c) { *p++ = c; });
  // Folder names on disk carry a "=" also where no padding is due.
  if (length % 3 == 0) *p++ = '=';
  *p = '\0';
  return 1;
}

std::string Base64::Decode(const std::string& text) {
  const auto& values = Base64Values();
  std::string out;
  unsigned group = 0;
  int count = 0;
  for (unsigned char c : text) {
    if (c == '\r' || c == '\n') continue;
    // Decoding stops at the first "=" or at any character outside the alphabet, so the extra "="
    // from Encode ends it.
    if (c == '=' || values[c] < 0) break;
    group = (group << 6) | static_cast<unsigned>(values[c]);
    if (++count == 4) {
      out.push_back(static_cast<char>(group >> 16));
      out.push_back(static_cast<char>(group >> 8));
      out.push_back(static_cast<char>(group));
      group = 0;
      count = 0;
    }
  }
  // Two leftover characters hold 12 bits and give one byte (>> 4). Three hold 18 bits and give two
  // bytes (>> 10, >> 2). A single leftover character is dropped.
  if (count == 2) {
    out.push_back(static_cast<char>(group >> 4));
  } else if (count == 3) {
    out.push_back(static_cast<char>(group >> 10));
    out.push_back(static_cast<char>(group >> 2));
  }
  return out;
}

}  // namespace GAMELAUNCHER
