// Getting a message to the thread that must handle it: directly on the calling thread, through
// the queue of another thread of this process, or through the listener of another process.
#pragma once

#include <functional>
#include <memory>

#include "internal/user/thread_queue.h"
#include "internal/user/window_ref.h"
#include "internal/user/window_wire.h"

namespace win32_impl {

// The receiving side, used by this process's threads and by its listener for other processes.
// 0 or the Windows error.
DWORD AcceptPost(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
DWORD AcceptThreadPost(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
DWORD AcceptSent(std::shared_ptr<SentMessage> message);
// A request of another process. Nothing reaches a window with a parameter pointing into the
// sender: a message whose pointers did not travel as its carriage requires is refused. answer is
// called once: at once, or for a send once the window's thread has handled the message.
void AcceptFromOtherProcess(WireRequest request, std::function<void(const WireReply&)> answer);

// The sending side, for any window or thread of the session; false or 0 with the last error set.
bool PostToWindow(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam);
bool PostToThread(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SendToWindow(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam);
// SendToWindow within SendMessageTimeoutW's bounds (timeoutMs, flags SMTO_*): 0 with the window's
// result, or the Windows error.
DWORD SendToWindowWithin(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam, UINT flags,
                         UINT timeoutMs, LRESULT& result);
// Announces a change to a window: sent at once when it belongs to the calling thread, otherwise
// queued for its thread without waiting.
void NotifyWindow(const WindowRef& window, UINT message, WPARAM wParam, LPARAM lParam);
void NotifyWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Handles what other threads and processes sent to the calling thread's windows.
void HandleSentMessages(ThreadQueue& queue);
// The procedure of a window of this process, called on the calling thread; 0 with
// ERROR_INVALID_WINDOW_HANDLE when the window is gone.
LRESULT CallLocalWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace win32_impl
