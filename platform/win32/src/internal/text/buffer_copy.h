// Copying a result text into a caller's buffer the way Windows cuts it.
#pragma once

#include <cstddef>
#include <string>

namespace win32_impl {

// Copies text and a terminator into a buffer of size characters (size > 0), cutting the text to
// size - 1 characters when it does not fit. Returns the characters copied, terminator excluded.
size_t CopyTerminated(const std::wstring& text, wchar_t* buffer, size_t size);
// The same for UTF-8 bytes; a cut never splits a character.
size_t CopyTerminated(const std::string& text, char* buffer, size_t size);

}  // namespace win32_impl
