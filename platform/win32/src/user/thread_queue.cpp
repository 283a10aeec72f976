/*
 * Gives each thread a message queue. CurrentQueue creates it on first use and registers it by
 * thread id in a process-wide map, and a thread_local holder closes and unregisters it when the
 * thread ends. Other threads find a queue with FindQueue and push posted MSGs or shared
 * SentMessage entries under the queue's lock, then write to an eventfd to wake the owner. The
 * owner drains sent messages with TakeSent, picks posted messages, WM_QUIT and due timers with
 * Take, and blocks in Wait. lastLook_ and waiting_ record when the owner last looked, which IsHung
 * reads from other threads.
 */
#include "internal/user/thread_queue.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <unordered_map>

#include "internal/user/window_table.h"
#include "win32/error.h"

namespace win32_impl {
namespace {

// As Windows limits a queue, so that a stalled thread cannot swallow the memory.
constexpr size_t kMaxPosted = 10000;
// When a queue is full, Send refuses the new entry with ERROR_NOT_ENOUGH_QUOTA rather than
// dropping an old one.
constexpr size_t kMaxSent = 10000;

struct Queues {
  std::mutex lock;
  // Holds a shared_ptr, so a sender still holding a queue after its thread ended keeps it alive;
  // Post and Send then see closed_.
  std::unordered_map<DWORD, std::shared_ptr<ThreadQueue>> byThread;
};

Queues& AllQueues() {
  static Queues* queues = new Queues;  // threads may outlive static destruction
  return *queues;
}

// Ends the thread's queue when the thread ends.
struct QueueHolder {
  std::shared_ptr<ThreadQueue> queue;

  // The queue is closed before it leaves the map, so a sender that already found it is refused
  // with ERROR_INVALID_THREAD_ID instead of queuing work no one will take.
  ~QueueHolder() {
    if (!queue) return;
    RemoveThreadWindows(queue->threadId());
    queue->Close();
    Queues& queues = AllQueues();
    std::lock_guard<std::mutex> guard(queues.lock);
    queues.byThread.erase(queue->threadId());
  }
};

// Its destructor runs at thread exit, and only matters on threads that called CurrentQueue.
thread_local QueueHolder holder;

}  // namespace

// A message dropped before delivery reports as undelivered with a result of 0.
SentMessage::~SentMessage() { Finish(false, 0); }

void SentMessage::Finish(bool delivered, LRESULT result) {
  // done is taken out before report runs, so a message reports at most once, even when Finish is
  // called again by the destructor.
  auto report = std::move(done);
  done = nullptr;
  // Text goes back only for a delivered kTextOut message; otherwise report gets an empty string.
  bool textBack = delivered && carried.carriage == Carriage::kTextOut;
  if (report) report(delivered, result, textBack ? carried.text : std::wstring());
}

bool MessageFilter::AcceptsWindow(HWND hwnd) const {
  // A thread-only filter accepts just thread messages, whose hwnd is null.
  if (threadOnly) return hwnd == nullptr;
  return windows.empty() || std::find(windows.begin(), windows.end(), hwnd) != windows.end();
}

bool MessageFilter::AcceptsNumber(UINT message) const {
  // A range of 0 to 0 accepts every number; any other range is inclusive at both ends, so first
  // 0x100 and last 0x108 accept 0x100 and 0x108.
  return (first == 0 && last == 0) || (message >= first && message <= last);
}

ThreadQueue::ThreadQueue(DWORD threadId)
    : threadId_(threadId), wake_(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)), lastLook_(Clock::now().time_since_epoch().count()) {}

void ThreadQueue::Wake() {
  std::uint64_t one = 1;
  // Each write adds to the eventfd counter, and Wait's single read clears however many wakes piled
  // up.
  [[maybe_unused]] ssize_t ignored = write(wake_.get(), &one, sizeof one);
}

DWORD ThreadQueue::Post(const MSG& message) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (closed_) return ERROR_INVALID_THREAD_ID;
    if (posted_.size() >= kMaxPosted) return ERROR_NOT_ENOUGH_QUOTA;
    posted_.push_back(message);
  }
  Wake();
  return ERROR_SUCCESS;
}

DWORD ThreadQueue::Send(std::shared_ptr<SentMessage>& message) {
  {
    std::lock_guard<std::mutex> guard(lock_);
    if (closed_) return ERROR_INVALID_THREAD_ID;
    if (sent_.size() >= kMaxSent) return ERROR_NOT_ENOUGH_QUOTA;
    // The caller's pointer is emptied only when the message is queued; on failure the caller still
    // holds it.
    sent_.push_back(std::move(message));
  }
  Wake();
  return ERROR_SUCCESS;
}

void ThreadQueue::PostQuit(int exitCode) {
  std::lock_guard<std::mutex> guard(lock_);
  // A pending quit is a flag, not an entry: several calls leave one WM_QUIT carrying the last
  // code, and Take gives it out only after matching posted messages.
  quit_ = true;
  quitCode_ = exitCode;
}

std::shared_ptr<SentMessage> ThreadQueue::TakeSent() {
  std::lock_guard<std::mutex> guard(lock_);
  if (sent_.empty()) return nullptr;
  auto message = std::move(sent_.front());
  sent_.pop_front();
  return message;
}

bool ThreadQueue::Take(const MessageFilter& filter, bool remove, MSG& out, Clock::time_point& nextTimer) {
  // Updated before taking the lock, so even a peek counts as the owner looking.
  lastLook_ = Clock::now().time_since_epoch().count();
  std::lock_guard<std::mutex> guard(lock_);
  for (auto it = posted_.begin(); it != posted_.end(); ++it) {
    if (filter.AcceptsWindow(it->hwnd) && filter.AcceptsNumber(it->message)) {
      out = *it;
      // With remove false the message stays for the next call.
      if (remove) posted_.erase(it);
      return true;
    }
  }
  // WM_QUIT ignores the number range, but not a window filter: it belongs to no window.
  if (quit_ && filter.windows.empty()) {
    out = MSG{nullptr, WM_QUIT, static_cast<WPARAM>(quitCode_), 0, MessageTime(), {0, 0}};
    if (remove) quit_ = false;
    return true;
  }
  Clock::time_point now = Clock::now();
  // From here on, nextTimer tells the caller the earliest pending due time, or max when there is
  // none.
  nextTimer = Clock::time_point::max();
  // A number range that leaves out WM_TIMER sees no timers, and nextTimer stays max.
  if (!filter.AcceptsNumber(WM_TIMER)) return false;
  // The longest overdue first: a loop slower than a short timer finds that timer due every time,
  // and taking the first due one in the list would starve the timers after it.
  Timer* earliest = nullptr;
  for (Timer& timer : timers_) {
    // With equal due times, the timer earlier in the list wins.
    if (filter.AcceptsWindow(timer.hwnd) && (!earliest || timer.due < earliest->due)) earliest = &timer;
  }
  if (!earliest) return false;
  if (earliest->due > now) {
    nextTimer = earliest->due;
    return false;
  }
  out = MSG{earliest->hwnd, WM_TIMER, earliest->id, reinterpret_cast<LPARAM>(earliest->callback), MessageTime(), {0, 0}};
  // The next due time counts from now, not from the missed one. For example, with an elapse of 100
  // a timer due at 1000 and taken at 1250 is next due at 1350, so missed periods do not pile up. A
  // peek leaves due unchanged.
  if (remove) earliest->due = now + std::chrono::milliseconds(earliest->elapse);
  return true;
}

bool ThreadQueue::Wait(Clock::time_point deadline, int fd) {
  int timeout = -1;
  if (deadline != Clock::time_point::max()) {
    // Rounding up keeps poll from waking just before the deadline: 2.3 ms left gives 3. A deadline
    // already past gives 0, and the cap keeps the value within an int.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    timeout = static_cast<int>(std::clamp<long long>(left, 0, 1 << 30));
  }
  // With a negative fd, only the eventfd is polled.
  pollfd fds[2] = {{wake_.get(), POLLIN, 0}, {fd, POLLIN, 0}};
  // While waiting_ is set, IsHung does not count the idle wait against the thread.
  waiting_ = true;
  int ready = poll(fds, fd >= 0 ? 2 : 1, timeout);
  lastLook_ = Clock::now().time_since_epoch().count();
  waiting_ = false;
  std::uint64_t count = 0;
  // One read resets the eventfd counter to zero. On an eventfd with nothing written, it fails with
  // EAGAIN and does nothing.
  [[maybe_unused]] ssize_t ignored = read(wake_.get(), &count, sizeof count);
  // True only when the extra descriptor is ready or broken; a wake or a timeout gives false.
  return ready > 0 && fd >= 0 && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
}

bool ThreadQueue::IsHung(std::chrono::milliseconds hungAfter) const {
  Clock::time_point lastLook{Clock::duration(lastLook_.load())};
  return !waiting_ && Clock::now() - lastLook > hungAfter;
}

UINT_PTR ThreadQueue::SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC callback) {
  // Out-of-range elapse values are pulled to the nearest limit instead of failing.
  elapse = std::clamp(elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
  std::lock_guard<std::mutex> guard(lock_);
  auto same = [&](const Timer& timer) { return timer.hwnd == hwnd && timer.id == id; };
  auto existing = std::find_if(timers_.begin(), timers_.end(), same);
  // Only a new thread timer gets a fresh id. An existing timer with this window and id is reset in
  // place.
  if (hwnd == nullptr && existing == timers_.end()) {
    // A new thread timer gets an id of its own, whatever the caller asked for.
    do {
      id = nextThreadTimerId_++;
    } while (id == 0 || std::find_if(timers_.begin(), timers_.end(), same) != timers_.end());
  }
  // Resetting a timer replaces its period and callback and restarts it from now.
  Timer timer{hwnd, id, elapse, callback, Clock::now() + std::chrono::milliseconds(elapse)};
  if (existing != timers_.end()) {
    *existing = timer;
  } else {
    timers_.push_back(timer);
  }
  return id;
}

bool ThreadQueue::KillTimer(HWND hwnd, UINT_PTR id) {
  std::lock_guard<std::mutex> guard(lock_);
  auto existing = std::find_if(timers_.begin(), timers_.end(),
                               [&](const Timer& timer) { return timer.hwnd == hwnd && timer.id == id; });
  if (existing == timers_.end()) return false;
  timers_.erase(existing);
  return true;
}

// Checks that a WM_TIMER's lParam is the callback of a timer still set for that window and id.
bool ThreadQueue::IsTimerCallback(HWND hwnd, UINT_PTR id, LPARAM callback) {
  std::lock_guard<std::mutex> guard(lock_);
  return std::any_of(timers_.begin(), timers_.end(), [&](const Timer& timer) {
    return timer.hwnd == hwnd && timer.id == id && reinterpret_cast<LPARAM>(timer.callback) == callback;
  });
}

void ThreadQueue::ForgetWindow(HWND hwnd) {
  std::vector<std::shared_ptr<SentMessage>> dropped;  // finished outside the lock
  std::lock_guard<std::mutex> guard(lock_);
  auto forWindow = [&](const MSG& message) { return message.hwnd == hwnd; };
  // Posted messages for the window vanish silently. Sent ones are finished as undelivered when
  // dropped goes, unless something else still holds them.
  posted_.erase(std::remove_if(posted_.begin(), posted_.end(), forWindow), posted_.end());
  for (auto it = sent_.begin(); it != sent_.end();) {
    if ((*it)->hwnd == hwnd) {
      dropped.push_back(std::move(*it));
      it = sent_.erase(it);
    } else {
      ++it;
    }
  }
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [&](const Timer& timer) { return timer.hwnd == hwnd; }),
                timers_.end());
}

void ThreadQueue::Close() {
  // Declared before the guard, so these sent messages are destroyed, and finished, after the lock
  // is released.
  std::deque<std::shared_ptr<SentMessage>> dropped;
  std::lock_guard<std::mutex> guard(lock_);
  // From now on, Post and Send fail with ERROR_INVALID_THREAD_ID.
  closed_ = true;
  dropped.swap(sent_);
  posted_.clear();
  timers_.clear();
}

DWORD CurrentThreadId() { return static_cast<DWORD>(gettid()); }

pid_t ProcessOfThread(DWORD threadId) {
  // The Tgid line names the process the thread belongs to. A missing file, for example from a
  // thread that has ended, or a missing line, gives 0.
  std::ifstream status("/proc/" + std::to_string(threadId) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("Tgid:", 0) == 0) return static_cast<pid_t>(std::strtol(line.c_str() + 5, nullptr, 10));
  }
  return 0;
}

DWORD MessageTime() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // Milliseconds on the monotonic clock, truncated to 32 bits, so the value wraps about every 49.7
  // days.
  auto milliseconds = static_cast<std::uint64_t>(now.tv_sec) * 1000 + static_cast<std::uint64_t>(now.tv_nsec) / 1000000;
  return static_cast<DWORD>(milliseconds);
}

std::shared_ptr<ThreadQueue> CurrentQueue() {
  if (!holder.queue) {
    auto queue = std::make_shared<ThreadQueue>(CurrentThreadId());
    Queues& queues = AllQueues();
    std::lock_guard<std::mutex> guard(queues.lock);
    // Assigning rather than inserting replaces any stale entry left under a thread id that has
    // been reused.
    queues.byThread[queue->threadId()] = queue;
    holder.queue = queue;
  }
  return holder.queue;
}

std::shared_ptr<ThreadQueue> FindQueue(DWORD threadId) {
  Queues& queues = AllQueues();
  std::lock_guard<std::mutex> guard(queues.lock);
  auto found = queues.byThread.find(threadId);
  // Null when the thread never made a queue or has ended.
  return found == queues.byThread.end() ? nullptr : found->second;
}

}  // namespace win32_impl
