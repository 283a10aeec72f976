/*
 * Places the notice window at the bottom-right corner of a work area, 20 pixels in from the right
 * edge and 10 up from the bottom.
 */
#include "core/app/push/push_placement.h"

namespace GAMELAUNCHER {

RECT PushWndRect(const RECT& workArea) {
  const LONG left = workArea.right - (kPushWndWidth + 20);
  const LONG top = workArea.bottom - (kPushWndHeight + 10);
  // The rectangle always has the notice's fixed size, whatever the size of the work area.
  return RECT{left, top, left + kPushWndWidth, top + kPushWndHeight};
}

RECT PushWndRectOnPrimaryWorkArea() {
  RECT workArea{0, 0, 0, 0};
  // If the call fails, the work area stays all zeros and the window lands above and left of the
  // screen origin.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0);
  return PushWndRect(workArea);
}

}  // namespace GAMELAUNCHER
