// Counting wide text in UTF-16 units. wchar_t holds whole code points here, but the buffer limits
// and byte layouts of the launcher are in UTF-16 units, where a character outside the basic plane
// takes two.
#pragma once

#include <cstddef>
#include <string>

namespace GAMELAUNCHER {

inline std::size_t Utf16Units(wchar_t c) { return static_cast<unsigned long>(c) > 0xFFFF ? 2 : 1; }

std::size_t Utf16Length(const wchar_t* text, std::size_t count);
inline std::size_t Utf16Length(const std::wstring& text) { return Utf16Length(text.data(), text.size()); }

// Keeps the longest run of whole characters from the start that fits in maxUnits units.
void CutToUtf16Units(std::wstring& text, std::size_t maxUnits);

// Writes the text as UTF-16 units (surrogate pairs outside the basic plane, U+FFFD for values that
// are no character); returns the number of units written, never more than capacity.
std::size_t ToUtf16Units(const wchar_t* text, std::size_t count, char16_t* out, std::size_t capacity);

}  // namespace GAMELAUNCHER
