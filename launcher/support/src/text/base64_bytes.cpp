/*
 * Decodes Base64 text into a caller buffer, encodes bytes into line-broken Base64 text, and checks
 * whether text looks like Base64. Decoding and the checks both read the shared value table from
 * Base64Values. Encoding goes through EncodeBase64 with a 76-character line length.
 */
#include "support/text/base64_bytes.h"

#include <cstring>

#include "internal/base64_alphabet.h"

namespace GAMELAUNCHER {
namespace {

// Any character outside the alphabet, '=' included, contributes zero bits.
unsigned ValueOrZero(char c) {
  signed char value = Base64Values()[static_cast<unsigned char>(c)];
  return value < 0 ? 0u : static_cast<unsigned>(value);
}

// '=' is accepted at any position, not only at the end.
bool IsBase64Char(char c) { return c == '=' || Base64Values()[static_cast<unsigned char>(c)] >= 0; }

bool IsBase64Span(const char* text, std::size_t length) {
  // Only the length and the character set are checked, so an empty text or a length such as 6 is
  // rejected.
  if (length == 0 || length % 4 != 0) return false;
  for (std::size_t i = 0; i < length; ++i) {
    if (!IsBase64Char(text[i])) return false;
  }
  return true;
}

}  // namespace

// *count is both the output offset and the result: bytes are written from output[*count] onward
// and *count grows by one per byte. A null count returns 0.
int Base64DecodeBytes(const char* input, int length, char* output, int* count) {
  if (!count) return 0;
  if (!input || !output || length <= 0) return *count;
  const auto end = static_cast<std::size_t>(length);
  auto put = [&](unsigned value) { output[(*count)++] = static_cast<char>(value & 0xFF); };
  for (std::size_t i = 0; i < end;) {
    // Line breaks are skipped only where a group would start; a CR or LF inside a group is read as
    // a zero-valued character.
    if (input[i] == '\r' || input[i] == '\n') {
      ++i;
      continue;
    }
    const char* q = input + i;
    const std::size_t have = end - i < 4 ? end - i : 4;
    // i moves a full group even when fewer than 4 characters remain, which ends the loop after a
    // short last group.
    i += 4;
    // A single trailing character cannot form a byte and is dropped.
    if (have < 2) break;
    unsigned bits = (ValueOrZero(q[0]) << 18) | (ValueOrZero(q[1]) << 12);
    put(bits >> 16);
    // Example "QQ==": 'Q' is 16, so bits = 16<<18 | 16<<12 = 0x410000 and one byte 0x41 is
    // written. An '=' ends only this group, and decoding goes on with the next one.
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
  // 57 input bytes fill one 76-character line, so the reservation allows two extra characters per
  // 57 bytes, plus slack for padding.
  text.reserve(size / 3 * 4 + size / 57 * 2 + 4);
  constexpr std::size_t kLineLength = 76;
  EncodeBase64(data, size, kBase64Alphabet, kLineLength, [&text](char c) { text.push_back(c); });
  return text;
}

bool IsBase64Text(const char* text) { return text && IsBase64Span(text, std::strlen(text)); }

// strnlen stops at n, so only the first n characters are checked when the text is longer.
bool IsBase64TextPrefix(const char* text, unsigned n) { return text && IsBase64Span(text, strnlen(text, n)); }

// A null pointer counts as length 0.
int CStrLength(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

}  // namespace GAMELAUNCHER
