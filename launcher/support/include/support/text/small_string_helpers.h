// Small string helpers.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// Begins with "http://" or "https://", or holds a "." anywhere.
bool LooksLikeUrl(const std::string& text);
// low + rand() % (high - low + 1) with the C library's generator; low when high is below low.
int RandomInRange(int low, int high);
// Copies min(max, length) bytes to out without a terminator and stores the count in *copied;
// true when the whole text was copied. False, copying nothing, for a null out or copied.
bool CopyToBuffer(const std::string& text, unsigned max, char* out, unsigned* copied);
// Exactly those bytes, NUL bytes included; "" for null data or a length below 1.
std::string BytesToString(const char* data, int length);

}  // namespace GAMELAUNCHER
