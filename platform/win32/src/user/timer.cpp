// Timers of windows and threads.
#include "internal/user/thread_queue.h"
#include "internal/user/window_ref.h"
#include "internal/user/window_table.h"
#include "win32/error.h"
#include "win32/message.h"

using namespace win32_impl;

namespace {

// A window of the calling thread; otherwise the error for another thread's window (or none).
bool OwnedByCaller(HWND hwnd) {
  std::shared_ptr<Window> window = FindLocalWindow(hwnd);
  if (window && window->threadId == CurrentThreadId()) return true;
  WindowRef other;
  if (window || ResolveWindow(hwnd, other)) SetLastError(ERROR_ACCESS_DENIED);
  return false;
}

}  // namespace

UINT_PTR SetTimer(HWND hwnd, UINT_PTR idEvent, UINT elapse, TIMERPROC timerFunc) {
  if (hwnd && !OwnedByCaller(hwnd)) return 0;
  UINT_PTR id = CurrentQueue()->SetTimer(hwnd, idEvent, elapse, timerFunc);
  // A window timer's id is the caller's; the result only has to tell success.
  return hwnd && id == 0 ? 1 : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR idEvent) {
  if (hwnd && !OwnedByCaller(hwnd)) return FALSE;
  if (CurrentQueue()->KillTimer(hwnd, idEvent)) return TRUE;
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
