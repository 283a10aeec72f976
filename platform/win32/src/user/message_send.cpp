// Posting and sending messages, broadcasts and registered messages.
#include <functional>

#include "internal/kernel/session_atoms.h"
#include "internal/user/message_carriage.h"
#include "internal/user/message_delivery.h"
#include "internal/user/window_table.h"
#include "win32/error.h"
#include "win32/window.h"

using namespace win32_impl;

namespace {

// Their parameters point into the sender's memory, which a posted message outlives.
bool CarriesPointers(UINT message) {
  // CarriageOf is asked with a zero wParam and an empty string. Any carriage other than kNumbers
  // or kRefused counts as carrying pointers, and the Post calls turn such a message away with
  // ERROR_MESSAGE_SYNC_ONLY.
  Carriage carriage = CarriageOf(message, 0, std::wstring());
  return carriage != Carriage::kNumbers && carriage != Carriage::kRefused;
}

// Every top-level window of the session, this process's included unless skipped.
void Broadcast(bool skipOwnProcess, const std::function<void(const WindowRef& window)>& deliver) {
  std::string folder = WindowSessionFolder();
  // The session is read once, so a window created after this snapshot is not reached. own marks
  // records of the calling process, which are flagged local for delivery.
  SessionState state = ReadSession(folder);
  ProcessIdentity self = CurrentProcessIdentity();
  for (const WindowRecord& record : state.windows) {
    bool own = record.process == self;
    // Only live top-level windows take part. Child and message-only windows are skipped.
    if (record.kind != WindowKind::kTopLevel || (own && skipOwnProcess) || !IsLiveRecord(record)) continue;
    WindowRef window;
    window.hwnd = ToHandle(record.handle);
    window.folder = folder;
    window.record = record;
    window.local = own;
    deliver(window);  // a window that goes away meanwhile just misses the broadcast
  }
}

void BroadcastPost(bool skipOwnProcess, UINT message, WPARAM wParam, LPARAM lParam) {
  // PostToWindow's result for each window is dropped, so one full or gone queue does not stop the
  // rest.
  Broadcast(skipOwnProcess, [&](const WindowRef& window) { PostToWindow(window, message, wParam, lParam); });
}

void BroadcastSend(bool skipOwnProcess, UINT message, WPARAM wParam, LPARAM lParam) {
  // Windows are sent to one after another in session order, each call returning before the next
  // starts. Their results are dropped.
  Broadcast(skipOwnProcess, [&](const WindowRef& window) { SendToWindow(window, message, wParam, lParam); });
}

}  // namespace

BOOL PostMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // The check comes before anything else, so it also covers broadcasts and posts to the caller's
  // own thread.
  if (CarriesPointers(message)) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  // A null window posts a thread message to the caller's own queue.
  if (!hwnd) return PostThreadMessageW(CurrentThreadId(), message, wParam, lParam);
  if (hwnd == HWND_BROADCAST) {
    BroadcastPost(false, message, wParam, lParam);
    // TRUE whatever any single window did with the message.
    return TRUE;
  }
  WindowRef window;
  return ResolveForDelivery(hwnd, window) && PostToWindow(window, message, wParam, lParam) ? TRUE : FALSE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
  if (CarriesPointers(message)) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return FALSE;
  }
  // Creates the caller's queue if it is missing, so a thread can post to itself before it has any
  // window. Another thread must already have a queue.
  if (threadId == CurrentThreadId()) CurrentQueue();
  return PostToThread(threadId, message, wParam, lParam) ? TRUE : FALSE;
}

LRESULT SendMessageW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // No pointer check here: the sender waits, so its memory stays valid for the receiver.
  if (hwnd == HWND_BROADCAST) {
    BroadcastSend(false, message, wParam, lParam);
    return 0;
  }
  WindowRef window;
  if (!ResolveForDelivery(hwnd, window)) return 0;
  return SendToWindow(window, message, wParam, lParam);
}

LRESULT SendMessageTimeoutW(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, UINT flags, UINT timeoutMs,
                            PDWORD_PTR result) {
  // A broadcast shares one answer, which each window overwrites, and it never writes result.
  LRESULT answer = 0;
  if (hwnd == HWND_BROADCAST) {
    Broadcast(false, [&](const WindowRef& window) {
      SendToWindowWithin(window, message, wParam, lParam, flags, timeoutMs, answer);
    });
    return TRUE;
  }
  WindowRef window;
  if (!ResolveForDelivery(hwnd, window)) return 0;
  DWORD error = SendToWindowWithin(window, message, wParam, lParam, flags, timeoutMs, answer);
  if (error != ERROR_SUCCESS) {
    SetLastError(error);
    return 0;
  }
  // result is written only on success.
  if (result) *result = static_cast<DWORD_PTR>(answer);
  return TRUE;
}

UINT RegisterWindowMessageW(LPCWSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The same name gives the same atom each time it is registered.
  return SessionAtom(name);
}

long BroadcastSystemMessageW(DWORD flags, LPDWORD recipients, UINT message, WPARAM wParam, LPARAM lParam) {
  // A null recipients pointer means every component.
  DWORD wanted = recipients ? *recipients : BSM_ALLCOMPONENTS;
  bool post = (flags & BSF_POSTMESSAGE) != 0;
  // Only a posted broadcast is refused for pointers; a sent one keeps them valid.
  if (post && CarriesPointers(message)) {
    SetLastError(ERROR_MESSAGE_SYNC_ONLY);
    return -1;
  }
  // Applications are the only recipients there are.
  if (wanted == BSM_ALLCOMPONENTS || (wanted & BSM_APPLICATIONS)) {
    bool skipOwnProcess = (flags & BSF_IGNORECURRENTTASK) != 0;
    if (post) {
      BroadcastPost(skipOwnProcess, message, wParam, lParam);
    } else {
      BroadcastSend(skipOwnProcess, message, wParam, lParam);
    }
    // Reports back the recipients that were reached.
    if (recipients) *recipients = BSM_APPLICATIONS;
  } else if (recipients) {
    *recipients = 0;
  }
  // 1 even when no requested recipient was reached.
  return 1;
}
