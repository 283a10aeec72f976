#include "support/text/base64_bytes.h"

#include <cstring>

#include "internal/base64_alphabet.h"

namespace GAMELAUNCHER {
namespace {

unsigned ValueOrZero(char c) {
  signed char value = Base64Values()[static_cast<unsigned char>(c)];
  return value < 0 ? 0u : static_cast<unsigned>(value);
}

bool IsBase64Char(char c) { return c == '=' || Base64Values()[static_cast<unsigned char>(c)] >= 0; }

bool IsBase64Span(const char* text, std::size_t length) {
  if (length == 0 || length % 4 != 0) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (!IsBase64Char(text[i])) return false;
  }
  return true;
}

}  // namespace

int Base64DecodeBytes(const char* input, int length, char* output, int* count) {
  if (!count) return 0;
  if (!input || !output || length <= 0) return *count;
  const auto end = static_cast<std::size_t>(length);
  auto put = [&](unsigned value) {
    output[(*count)++] = static_cast<char>(value & 0xFF);
  };
  for (std::size_t i = 0; i < end;) {
    if (input[i] == '\r' || input[i] == '\n') {
      ++i;
      continue;
    }
    const char* q = input + i;
    const std::size_t have = end - i < 4 ? end - i : 4;
    i += 4;
    if (have < 2) break;
    unsigned bits = (ValueOrZero(q[0]) << 18) | (ValueOrZero(q[1]) << 12);
    put(bits >> 16);
    if (have < 3 || q[2] == '=') continue;
    bits |= ValueOrZero(q[2]) << 6;
    put(bits >> 8);
    if (have < 4 || q[3] == '=') continue;
    bits |= ValueOrZero(q[3]);
    put(bits);
  }
  return *count;
}

std::string Base64EncodeBytes(const unsigned char* data, int length) {
  std::string text;
  if (!data || length <= 0) return text;
  const auto size = static_cast<std::size_t>(length);
  text.reserve(size / 3 * 4 + size / 57 * 2 + 4);
  std::size_t i = 0;
  std::size_t lineChars = 0;
  for (; i + 3 <= size; i += 3) {
    unsigned group = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
    for (int shift = 18; shift >= 0; shift -= 6) text.push_back(kBase64Alphabet[(group >> shift) & 0x3F]);
    lineChars += 4;
    if (lineChars == 76) {
      text += "\r\n";
      lineChars = 0;
    }
  }
  if (size - i == 1) {
    text.push_back(kBase64Alphabet[data[i] >> 2]);
    text.push_back(kBase64Alphabet[(data[i] & 0x03) << 4]);
    text += "==";
  } else if (size - i == 2) {
    text.push_back(kBase64Alphabet[data[i] >> 2]);
    text.push_back(kBase64Alphabet[((data[i] & 0x03) << 4) | (data[i + 1] >> 4)]);
    text.push_back(kBase64Alphabet[(data[i + 1] & 0x0F) << 2]);
    text.push_back('=');
  }
  return text;
}

bool IsBase64Text(const char* text) { return text && IsBase64Span(text, std::strlen(text)); }

bool IsBase64TextPrefix(const char* text, unsigned n) {
  return text && IsBase64Span(text, strnlen(text, n));
}

int CStrLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

}  // namespace GAMELAUNCHER
