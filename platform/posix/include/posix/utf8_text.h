// Wide text (one code point per wchar_t, as on Linux) as UTF-8, for programs outside the Win32
// stand-in that get wide texts through its interfaces.
#pragma once

#include <string>
#include <string_view>

namespace posix {

inline std::string Utf8FromWide(std::wstring_view wide) {
  std::string out;
  for (const wchar_t unit : wide) {
    const auto c = static_cast<char32_t>(unit);
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace posix
