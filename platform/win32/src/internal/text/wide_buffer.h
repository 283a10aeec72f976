// Handing a text to a caller's buffer the way the *W functions do.
#pragma once

#include <string>

#include "win32/types.h"

namespace win32_impl {

// When text and its terminator fit in size characters: copies them and returns the length of
// the text. Otherwise leaves the buffer alone and returns the size needed, terminator included.
DWORD CopyOrRequiredSize(const std::wstring& text, LPWSTR buffer, DWORD size);

}  // namespace win32_impl
