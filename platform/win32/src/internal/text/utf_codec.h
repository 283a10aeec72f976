// Single-code-point UTF-8 encoding and decoding.
#pragma once

#include <string>

namespace win32_impl {

constexpr char32_t kReplacement = 0xFFFD;
// Lies above U+10FFFF, so it can never be confused with a decoded code point.
constexpr char32_t kInvalid = 0xFFFFFFFF;

inline bool IsScalarValue(char32_t c) { return c < 0xD800 || (c > 0xDFFF && c <= 0x10FFFF); }

// The range of c is not checked here. Example: U+00E9 takes the two-byte branch, giving
// 0xC0|(0xE9>>6) = 0xC3, then 0x80|(0xE9&0x3F) = 0xA9.
inline void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// Decodes the code point at pos and moves past it; an ill-formed sequence gives kInvalid and
// moves past its first byte only.
inline char32_t DecodeUtf8(const std::string& text, size_t& pos) {
  auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  // pos must be below text.size(); nothing here checks that.
  unsigned char lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  // A stray continuation byte (0x80–0xBF) as lead gets length 0 and is rejected.
  size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || pos + length > text.size()) {
    ++pos;
    return kInvalid;
  }
  // Keeps the lead byte's payload bits: the mask is 0x1F for length 2, 0x0F for 3, 0x07 for 4.
  char32_t c = lead & (0x7F >> length);
  for (size_t i = 1; i < length; ++i) {
    unsigned char next = byte(pos + i);
    if ((next & 0xC0) != 0x80) {
      ++pos;
      return kInvalid;
    }
    c = (c << 6) | (next & 0x3F);
  }
  // Example: C0 80 decodes to 0, which is below kSmallest[2] = 0x80, so it is refused as overlong.
  static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < kSmallest[length] || !IsScalarValue(c)) {  // overlong forms and surrogates
    ++pos;
    return kInvalid;
  }
  pos += length;
  return c;
}

}  // namespace win32_impl
