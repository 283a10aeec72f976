// Text as UTF-16, for partner libraries that take or give NUL-terminated UTF-16 strings: wchar_t
// holds whole code points here, so their texts are char16_t.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// A character outside the basic plane becomes a surrogate pair; a value that is no character
// becomes U+FFFD.
std::u16string WideToUtf16(const std::wstring& text);
// The text up to its first NUL, surrogate pairs joined; a lone surrogate becomes U+FFFD. "" for
// null.
std::wstring Utf16ToWide(const char16_t* text);

}  // namespace GAMELAUNCHER
