// Numbers and rectangles read from text.
#pragma once

#include <cstdint>
#include <string>

#include "windows.h"

namespace GAMELAUNCHER {

// "(%d,%d,%d,%d)" into left, top, right, bottom; fields after the first mismatch stay 0.
RECT ParseRect(const std::string& text);
// "%d" after leading white space, anything after the number ignored; 0 without a number.
int WideToInt(const std::wstring& text);
// The int that std::stoi reads, without its exceptions: white space, one sign, decimal digits up to
// the first other character ("-7", " 480abc"). False, out untouched, without a digit or past int.
bool LeadingDecimalInt(const std::string& text, int* out);
// Not empty, and every unit a digit or ".".
bool IsNumericW(const std::wstring& text);

// Strict integers: optional white space, one sign ("-" only for the signed forms), decimal
// digits or "0x"/"0X" and hex digits, optional white space, end. The output is set to 0 first;
// on overflow it holds the wrapped value and the result is false. The signed forms count the
// magnitude, so the most negative value itself overflows. White space alone gives true and 0.
bool ParseInt32(const char* text, int* out);
bool ParseUInt32(const char* text, unsigned* out);
bool ParseInt64(const char* text, std::int64_t* out);
bool ParseUInt64(const char* text, std::uint64_t* out);

}  // namespace GAMELAUNCHER
