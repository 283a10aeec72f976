/*
 * Brings windows forward and reads or sets window style and user data.
 */
#include "support/shell/window_front.h"

namespace GAMELAUNCHER {

BOOL BringWindowToFront(HWND window, bool keepTopmost) {
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  if (!HasVisibleStyle(window)) ShowWindow(window, SW_SHOW);
  BringWindowToTop(window);
  // Making the window topmost and then, unless asked to keep it, clearing that lifts it above
  // other windows without leaving it on top.
  const BOOL placed = SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
  if (keepTopmost) return placed;
  return SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE);
}

int IsTopLevelVisible(HWND window) { return !GetWindow(window, GW_OWNER) && IsWindowVisible(window) ? 1 : 0; }

BOOL RaiseWindow(HWND window) { return BringWindowToFront(window, false); }

int HasVisibleStyle(HWND window) {
  return (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & WS_VISIBLE) ? 1 : 0;
}

int IsWindowVisibleStyle(HWND window) { return HasVisibleStyle(window); }

LONG_PTR SetWindowUserData(HWND window, LONG_PTR value) {
  // A cleared error lets callers tell a previous value of 0 from failure.
  SetLastError(0);
  return SetWindowLongPtrW(window, GWLP_USERDATA, value);
}

}  // namespace GAMELAUNCHER
