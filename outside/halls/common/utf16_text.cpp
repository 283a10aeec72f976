/*
 * Converts between UTF-16 and UTF-8 by way of a std::wstring holding one code point per element,
 * joining or splitting surrogate pairs here.
 */
#include "utf16_text.h"

#include "posix/utf8_text.h"
#include "windows.h"

namespace hall_stand_in {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    // For U+1F600: 0x1F600 - 0x10000 = 0xF600, the high unit is 0xD800 | 0x3D = 0xD83D and the low
    // one 0xDC00 | 0x200 = 0xDE00.
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 | (c >> 10));
    out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
  }
}

bool IsHigh(char16_t unit) { return unit >= 0xD800 && unit < 0xDC00; }
bool IsLow(char16_t unit) { return unit >= 0xDC00 && unit < 0xE000; }

}  // namespace

std::string Utf8FromUtf16(std::u16string_view text) {
  std::wstring codePoints;
  for (size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    if (IsHigh(unit) && at + 1 < text.size() && IsLow(text[at + 1])) {
      codePoints += static_cast<wchar_t>(0x10000 + ((char32_t(unit) - 0xD800) << 10) + (text[at + 1] - 0xDC00));
      ++at;
    } else {
      // A lone high unit, one at the end of the text, or a low unit with no high before it becomes
      // U+FFFD, one per unit.
      codePoints += static_cast<wchar_t>(IsHigh(unit) || IsLow(unit) ? kReplacement : unit);
    }
  }
  return posix::Utf8FromWide(codePoints);
}

std::u16string Utf16FromUtf8(std::string_view text) {
  std::u16string out;
  if (text.empty()) return out;
  const int size = static_cast<int>(text.size());
  std::wstring codePoints(static_cast<size_t>(MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0)), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, codePoints.data(), static_cast<int>(codePoints.size()));
  for (const wchar_t c : codePoints) AppendUtf16(out, static_cast<char32_t>(c));
  return out;
}

}  // namespace hall_stand_in
