// Window titles and class names.
#include "internal/user/window_text.h"

#include <algorithm>

#include "internal/user/message_delivery.h"
#include "internal/user/window_ref.h"
#include "win32/error.h"
#include "win32/window.h"

using namespace win32_impl;

namespace win32_impl {

// Writes the title straight into the session record, without any message to the window.
bool StoreWindowTitle(HWND hwnd, const std::wstring& title) {
  WindowRef window;
  return ResolveWindow(hwnd, window) &&
         ChangeWindow(window, [&](SessionState&, WindowRecord& record) { record.title = title; });
}

bool ReadWindowTitle(HWND hwnd, std::wstring& title) {
  WindowRef window;
  if (!ResolveWindow(hwnd, window)) return false;
  title = window.record.title;
  return true;
}

// Copies at most bufferSize - 1 characters and always adds a terminator. Example: "hello" with
// bufferSize 3 gives "he" and returns 2. A null buffer or a size of zero or less returns 0 and
// writes nothing.
int CopyText(const std::wstring& text, LPWSTR buffer, int bufferSize) {
  if (!buffer || bufferSize <= 0) return 0;
  size_t count = std::min(text.size(), static_cast<size_t>(bufferSize) - 1);
  std::copy_n(text.begin(), count, buffer);
  buffer[count] = L'\0';
  return static_cast<int>(count);
}

}  // namespace win32_impl

BOOL SetWindowTextW(HWND hwnd, LPCWSTR text) {
  WindowRef window;
  if (!ResolveForDelivery(hwnd, window)) return FALSE;
  // Windows that are not local get the title stored in the session directly, with a null text
  // stored as empty. Local windows get WM_SETTEXT, so their window procedure handles the change.
  if (!window.local) return StoreWindowTitle(hwnd, text ? text : L"") ? TRUE : FALSE;
  return SendToWindow(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowTextW(HWND hwnd, LPWSTR text, int maxCount) {
  if (!text || maxCount <= 0) return 0;
  // Emptied first, so that a failed lookup leaves an empty string.
  text[0] = L'\0';
  WindowRef window;
  if (!ResolveWindow(hwnd, window)) return 0;
  if (!window.local) return CopyText(window.record.title, text, maxCount);
  // The WM_GETTEXT result is returned as the number of characters copied.
  LRESULT copied = SendToWindow(window, WM_GETTEXT, static_cast<WPARAM>(maxCount), reinterpret_cast<LPARAM>(text));
  return static_cast<int>(copied);
}

int GetWindowTextLengthW(HWND hwnd) {
  WindowRef window;
  if (!ResolveWindow(hwnd, window)) return 0;
  if (!window.local) return static_cast<int>(window.record.title.size());
  return static_cast<int>(SendToWindow(window, WM_GETTEXTLENGTH, 0, 0));
}

int GetClassNameW(HWND hwnd, LPWSTR className, int maxCount) {
  // Unlike GetWindowTextW, a bad buffer here sets ERROR_INSUFFICIENT_BUFFER.
  if (!className || maxCount <= 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  WindowRef window;
  if (!ResolveWindow(hwnd, window)) return 0;
  return CopyText(window.record.className, className, maxCount);
}
