#include "support/text/base64.h"

#include "internal/base64_alphabet.h"

namespace GAMELAUNCHER {

Base64::Base64() = default;
Base64::~Base64() = default;

int Base64::Encode(const unsigned char* data, int length, char* out) {
  if (!out) return 1;
  if (!data || length < 0) length = 0;
  char* p = out;
  int written = 0;
  int i = 0;
  for (; i + 3 <= length; i += 3) {
    unsigned group = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) *p++ = kBase64Alphabet[(group >> shift) & 0x3F];
    written += 4;
    if (written % 72 == 0) {
      *p++ = '\r';
      *p++ = '\n';
    }
  }
  int left = length - i;
  if (left == 1) {
    *p++ = kBase64Alphabet[data[i] >> 2];
    *p++ = kBase64Alphabet[(data[i] & 0x03) << 4];
    *p++ = '=';
    *p++ = '=';
  } else if (left == 2) {
    *p++ = kBase64Alphabet[data[i] >> 2];
    *p++ = kBase64Alphabet[((data[i] & 0x03) << 4) | (data[i + 1] >> 4)];
    *p++ = kBase64Alphabet[(data[i + 1] & 0x0F) << 2];
    *p++ = '=';
  } else {
    *p++ = '=';
  }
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
  if (count == 2) {
    out.push_back(static_cast<char>(group >> 4));
  } else if (count == 3) {
    out.push_back(static_cast<char>(group >> 10));
    out.push_back(static_cast<char>(group >> 2));
  }
  return out;
}

}  // namespace GAMELAUNCHER
