// Taking messages from the calling thread's queue and handing them to window procedures.
#include "internal/user/message_delivery.h"
#include "internal/user/thread_queue.h"
#include "internal/user/window_table.h"
#include "win32/error.h"
#include "win32/window.h"

using namespace win32_impl;

namespace {

// The handle value -1 restricts a filter to messages posted to the thread itself.
HWND const kThreadMessagesOnly = reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1));

// The window filter: one window of the calling thread and its children.
bool MakeFilter(HWND hwnd, UINT first, UINT last, MessageFilter& filter) {
  filter.first = first;
  filter.last = last;
  // A null window adds no window restriction, only the message range.
  if (!hwnd) return true;
  if (hwnd == kThreadMessagesOnly) {
    filter.threadOnly = true;
    return true;
  }
  std::shared_ptr<Window> window = FindLocalWindow(hwnd);
  if (!window || window->threadId != CurrentThreadId()) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return false;
  }
  // Children are found in the session's records rather than in this process's window table.
  SessionState state = ReadSession(window->folder);
  filter.windows.push_back(hwnd);
  // Indexing rather than iterators lets the list grow while it is walked, so grandchildren and
  // deeper descendants are added as well; every pass scans all records.
  for (size_t i = 0; i < filter.windows.size(); ++i) {
    for (const WindowRecord& record : state.windows) {
      if (record.kind == WindowKind::kChild && record.parent == ToNumber(filter.windows[i])) {
        filter.windows.push_back(ToHandle(record.handle));
      }
    }
  }
  return true;
}

bool IsKeyMessage(UINT message) {
  return message == WM_KEYDOWN || message == WM_KEYUP || message == WM_SYSKEYDOWN || message == WM_SYSKEYUP;
}

}  // namespace

BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
  MessageFilter filter;
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return -1;
  }
  if (!MakeFilter(hwnd, filterMin, filterMax, filter)) return -1;
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  // Sent messages are handled before each attempt to take a queued one, and the wait lasts until
  // the next timer is due or the queue is woken.
  for (;;) {
    HandleSentMessages(*queue);
    Clock::time_point nextTimer;
    // Returns 0 for WM_QUIT and 1 for any other message; bad arguments give -1 above.
    if (queue->Take(filter, true, *msg, nextTimer)) return msg->message == WM_QUIT ? 0 : 1;
    queue->Wait(nextTimer);
  }
}

BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
  MessageFilter filter;
  if (!msg) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!MakeFilter(hwnd, filterMin, filterMax, filter)) return FALSE;
  std::shared_ptr<ThreadQueue> queue = CurrentQueue();
  // Sent messages are handled first; PeekMessageW never waits, and it removes the message only
  // with PM_REMOVE.
  HandleSentMessages(*queue);
  Clock::time_point nextTimer;
  return queue->Take(filter, (removeFlags & PM_REMOVE) != 0, *msg, nextTimer) ? TRUE : FALSE;
}

// Only reports whether the message is a key message; no character messages are posted.
BOOL TranslateMessage(const MSG* msg) { return msg && IsKeyMessage(msg->message) ? TRUE : FALSE; }

LRESULT DispatchMessageW(const MSG* msg) {
  if (!msg) return 0;
  // A WM_TIMER message with a nonzero lParam carries a callback and goes to it instead of the
  // window, and 0 is returned either way.
  if (msg->message == WM_TIMER && msg->lParam != 0) {
    // Only the callback the timer was set with is called, never an address a poster chose.
    if (CurrentQueue()->IsTimerCallback(msg->hwnd, msg->wParam, msg->lParam)) {
      reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, MessageTime());
    }
    return 0;
  }
  // A thread message that has no window is not dispatched.
  if (!msg->hwnd) return 0;
  std::shared_ptr<Window> window = FindLocalWindow(msg->hwnd);
  if (!window) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  // Only windows of the calling thread are dispatched to.
  if (window->threadId != CurrentThreadId()) {
    SetLastError(ERROR_WINDOW_OF_OTHER_THREAD);
    return 0;
  }
  return CallLocalWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) { CurrentQueue()->PostQuit(exitCode); }
