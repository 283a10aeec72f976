// UTF-8 <-> wide (UTF-32) conversion inside the stand-in. Invalid sequences become U+FFFD.
#pragma once

#include <string>

namespace win32_impl {

std::string ToUtf8(const std::wstring& text);
std::string ToUtf8(const wchar_t* text);  // null gives ""
std::wstring FromUtf8(const std::string& text);
// Whether every unit is a Unicode scalar value (no surrogate, nothing above U+10FFFF), so that
// the text survives ToUtf8 unchanged.
bool IsUnicodeText(const std::wstring& text);

// Case folding of ASCII letters only, as the stand-in compares names.
std::wstring FoldCase(std::wstring text);

}  // namespace win32_impl
