// Cutting UTF-8 text to a byte budget without splitting characters.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// Appends the NUL-terminated text to out in units (a run of ASCII bytes, or one 2- or 3-byte
// character) while they fit in the budget; the first unit that does not fit is replaced by "..."
// and ends it. Bytes that cannot start a 2- or 3-byte character are dropped (a 4-byte lead with
// its 3 bytes, a 5- or 6-byte lead with its 4 bytes). Returns the bytes appended, "..." not counted.
int AppendUtf8Limited(const char* text, const int* budget, std::string* out);

// The whole characters from character index `first` on, as long as all bytes up to them fit in
// budget - 1 bytes (a budget of 0 sets no limit); "..." marks a cut. The text ends at a NUL.
std::string Utf8Excerpt(std::string text, unsigned first, unsigned budget);

}  // namespace GAMELAUNCHER
