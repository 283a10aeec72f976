// Percent-encoding of query strings and form bodies, and percent-decoding. Bytes in, bytes out;
// hex digits are written in upper case.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// Letters, digits, "-", "_", "." and "~" stay; a blank becomes "%20"; every other byte "%XY".
std::string UrlEncode(const std::string& text);
// The same, but a blank becomes "+".
std::string UrlEncodeForm(const std::string& text);
// "+" becomes a blank and "%" with two letters or digits one byte (letters past F read on as
// 16 to 35, the byte kept to 8 bits; an escape of 0 gives a NUL byte). A "%" without two letters
// or digits after it stays as it is.
std::string UrlDecode(const std::string& text);
// The C-string decoder: the byte of "%XY" is what strtol reads in base 16 from "0x0XY", so
// decoding stops at the first non-hex digit ("%4G" is 4, "%G4" is 0). A "%" without two
// characters after it stays. The new[] result ends at the first decoded NUL; nullptr for null.
char* UrlDecodeBuffer(const char* text);
// A new[] copy with every "&" written as "%26"; nullptr for null.
char* EscapeAmpersand(const char* text);
// "0"-"9" give 0-9, "A"-"Z" and "a"-"z" give 10-35; any other character gives 0.
unsigned char HexDigitValue(unsigned char c);
// "0"-"9" for 0-9, "A"-"F" for 10-15 (only the low four bits count).
char NibbleToHex(unsigned char value);

}  // namespace GAMELAUNCHER
