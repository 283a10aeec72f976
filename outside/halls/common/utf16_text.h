// UTF-16 texts, the halls' wide texts whatever the size of wchar_t here.
#pragma once

#include <string>
#include <string_view>

namespace hall_stand_in {

// A unit that is no part of a well-formed pair becomes U+FFFD.
std::string Utf8FromUtf16(std::u16string_view text);
// Bytes that are not UTF-8 are read as the Win32 stand-in reads them.
std::u16string Utf16FromUtf8(std::string_view text);

}  // namespace hall_stand_in
