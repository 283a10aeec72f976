// Window titles as the session keeps them, for DefWindowProcW and the text functions.
#pragma once

#include <string>

#include "win32/types.h"

namespace win32_impl {

// False with ERROR_INVALID_WINDOW_HANDLE when the window is gone.
bool StoreWindowTitle(HWND hwnd, const std::wstring& title);
bool ReadWindowTitle(HWND hwnd, std::wstring& title);
// Copies as much of the text as fits with its terminating zero; returns the characters copied.
int CopyText(const std::wstring& text, LPWSTR buffer, int bufferSize);

}  // namespace win32_impl
