/*
 * Raises a window without leaving it topmost, and reports whether its own WS_VISIBLE style bit is
 * set.
 */
#include "support/shell/window_raise.h"

#include "support/shell/window_front.h"

namespace GAMELAUNCHER {

BOOL RaiseWindow(HWND window) { return BringWindowToFront(window, false); }

int IsWindowVisibleStyle(HWND window) {
  return (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & WS_VISIBLE) ? 1 : 0;
}

}  // namespace GAMELAUNCHER
