/*
 * Converts wide strings to UTF-16 code units and back. Outgoing text is sized with Utf16Length and
 * filled by ToUtf16Units. Incoming UTF-16 is read up to its NUL, surrogate pairs are combined, and
 * unpaired surrogates become U+FFFD.
 */
#include "support/text/utf16_text.h"

#include "internal/utf16_units.h"

namespace GAMELAUNCHER {
namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

std::u16string WideToUtf16(const std::wstring& text) {
  // The buffer is sized to the computed unit count first, then shrunk to the count actually
  // written.
  std::u16string units(Utf16Length(text), u'\0');
  units.resize(ToUtf16Units(text.data(), text.size(), units.data(), units.size()));
  return units;
}

std::wstring Utf16ToWide(const char16_t* text) {
  std::wstring wide;
  if (!text) return wide;
  for (const char16_t* at = text; *at; ++at) {
    // Reading at[1] stays in bounds: at[0] is not NUL, so at[1] is at worst the terminator, and
    // the terminator is never a low surrogate.
    if (IsHighSurrogate(at[0]) && IsLowSurrogate(at[1])) {
      // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      wide += static_cast<wchar_t>(0x10000 + ((at[0] - 0xD800) << 10) + (at[1] - 0xDC00));
      ++at;
    } else if (IsHighSurrogate(*at) || IsLowSurrogate(*at)) {
      wide += L'\uFFFD';
    } else {
      wide += static_cast<wchar_t>(*at);
    }
  }
  return wide;
}

}  // namespace GAMELAUNCHER
