// The message queue of one thread: posted messages, messages sent by other threads (and
// processes) waiting for the thread, the quit request and the thread's timers.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "internal/kernel/posix_io.h"
#include "internal/user/message_carriage.h"
#include "win32/message.h"

namespace win32_impl {

using Clock = std::chrono::steady_clock;

// A message for a window of another thread. done is called exactly once: with the window
// procedure's result (and for kTextOut the text it wrote) once the window's thread has handled
// it, or with delivered false when it never can (the window or its thread is gone).
// Notifications have no done: nobody waits.
struct SentMessage {
  HWND hwnd = nullptr;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  // From another process: the copies the receiver points the parameters at.
  CarriedParameters carried;
  std::function<void(bool delivered, LRESULT result, const std::wstring& textBack)> done;

  SentMessage() = default;
  SentMessage(const SentMessage&) = delete;
  SentMessage& operator=(const SentMessage&) = delete;
  ~SentMessage();
  void Finish(bool delivered, LRESULT result);
};

// Which messages GetMessageW / PeekMessageW may take.
struct MessageFilter {
  bool threadOnly = false;    // only messages without a window
  std::vector<HWND> windows;  // when not empty, only messages for these windows
  UINT first = 0;             // with last: a range of message numbers; both 0 take all
  UINT last = 0;

  bool AcceptsWindow(HWND hwnd) const;
  bool AcceptsNumber(UINT message) const;
};

class ThreadQueue {
 public:
  explicit ThreadQueue(DWORD threadId);
  ThreadQueue(const ThreadQueue&) = delete;
  ThreadQueue& operator=(const ThreadQueue&) = delete;

  DWORD threadId() const { return threadId_; }

  // From any thread; 0 or the Windows error (the thread has ended, the queue is full). Send takes
  // the message only when it accepts it, so that a refused one is finished by the caller.
  DWORD Post(const MSG& message);
  DWORD Send(std::shared_ptr<SentMessage>& message);

  // The rest runs on the owning thread.
  void PostQuit(int exitCode);
  std::shared_ptr<SentMessage> TakeSent();
  // The next message the filter accepts: posted messages first, then WM_QUIT, then a due timer.
  // When there is none, nextTimer tells when the next accepted timer comes due.
  bool Take(const MessageFilter& filter, bool remove, MSG& out, Clock::time_point& nextTimer);
  // Sleeps until something is posted or sent, the deadline passes, or fd (when given) can be
  // read; true when fd can be read.
  bool Wait(Clock::time_point deadline, int fd = -1);
  // From any thread: the owning thread is not waiting for messages and has not looked at its
  // queue for longer than hungAfter.
  bool IsHung(std::chrono::milliseconds hungAfter) const;

  // An existing timer of the window (or thread timer) with the same id is replaced. Returns the id.
  UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC callback);
  bool KillTimer(HWND hwnd, UINT_PTR id);
  bool IsTimerCallback(HWND hwnd, UINT_PTR id, LPARAM callback);

  // Drops everything queued for a window that is gone; its senders get 0.
  void ForgetWindow(HWND hwnd);
  // The thread has ended: everything is dropped and later posts and sends fail.
  void Close();
  // Ends a Wait of the owning thread, so that it looks at its state again.
  void Wake();

 private:
  struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC callback;
    Clock::time_point due;
  };

  const DWORD threadId_;
  const UniqueFd wake_;
  std::atomic<bool> waiting_{false};
  std::atomic<Clock::rep> lastLook_;  // when the owning thread last took or waited for messages
  std::mutex lock_;
  bool closed_ = false;
  std::deque<MSG> posted_;
  std::deque<std::shared_ptr<SentMessage>> sent_;
  bool quit_ = false;
  int quitCode_ = 0;
  std::vector<Timer> timers_;
  UINT_PTR nextThreadTimerId_ = 1;
};

DWORD CurrentThreadId();
// The process a running thread of the machine belongs to; 0 when there is no such thread.
pid_t ProcessOfThread(DWORD threadId);
// Milliseconds since boot, as messages are stamped.
DWORD MessageTime();

// The calling thread's queue, made on first use. When the thread ends its windows are removed and
// the queue closes.
std::shared_ptr<ThreadQueue> CurrentQueue();
// The queue of a thread of this process; null when the thread has none.
std::shared_ptr<ThreadQueue> FindQueue(DWORD threadId);

}  // namespace win32_impl
