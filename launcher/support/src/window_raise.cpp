/*
 * Brings a window to the front, restoring or showing it first. Making it topmost and then
 * non-topmost lifts it above other windows without leaving it pinned there.
 */
#include "support/window_raise.h"

namespace GAMELAUNCHER {

BOOL RaiseWindow(HWND window) {
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  if (!IsWindowVisibleStyle(window)) ShowWindow(window, SW_SHOW);
  BringWindowToTop(window);
  SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
}

int IsWindowVisibleStyle(HWND window) {
  return (static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) & WS_VISIBLE) ? 1 : 0;
}

}  // namespace GAMELAUNCHER
