/*
 * Converts between wide strings and UTF-8, replacing invalid units with kReplacement in both
 * directions, and checks or folds wide text; each wchar_t is taken as one code point, with no
 * surrogate pairing.
 */
#include "internal/text/utf.h"

#include "internal/text/utf_codec.h"
#include "posix/ascii_case.h"

namespace win32_impl {

std::string ToUtf8(const std::wstring& text) {
  std::string out;
  for (wchar_t c : text)
    AppendUtf8(out, IsScalarValue(static_cast<char32_t>(c)) ? static_cast<char32_t>(c) : kReplacement);
  return out;
}

// A null pointer gives an empty string.
std::string ToUtf8(const wchar_t* text) { return text ? ToUtf8(std::wstring(text)) : std::string(); }

std::wstring FromUtf8(const std::string& text) {
  std::wstring out;
  size_t pos = 0;
  while (pos < text.size()) {
    char32_t c = DecodeUtf8(text, pos);
    out.push_back(static_cast<wchar_t>(c == kInvalid ? kReplacement : c));
  }
  return out;
}

// True for empty text; false at the first unit IsScalarValue rejects.
bool IsUnicodeText(const std::wstring& text) {
  for (wchar_t c : text) {
    if (!IsScalarValue(static_cast<char32_t>(c))) return false;
  }
  return true;
}

std::wstring FoldCase(std::wstring text) { return posix::AsciiLowered(std::move(text)); }

}  // namespace win32_impl
