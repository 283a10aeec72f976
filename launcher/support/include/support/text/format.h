// printf-style formatting into a new string, cut to its first 4095 units (UTF-16 units for the
// wide form, bytes for the byte form). The format rules are the Windows ones: in FormatW "%s"
// takes a wide string and "%S" a byte string, in FormatA "%s" takes a byte string; "%ld" is 32
// bits, "%lld" and "%I64d" 64 bits. A null format or an unknown directive gives "".
#pragma once

#include <string>

namespace GAMELAUNCHER {

std::string FormatA(const char* format, ...);
std::wstring FormatW(const wchar_t* format, ...);

}  // namespace GAMELAUNCHER
