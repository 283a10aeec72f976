// What a reader thread hands to the UI thread, oldest first, bounded by a count and a byte size.
// The UI thread takes it in batches, one wake-up at a time; a reader that finds the inbox at its
// limit stops reading its source (a socket, a pipe) until a batch has made room, so a partner
// that sends faster than the UI thread acts is held back by its own connection's flow control,
// and nothing that was read is dropped.
//
// A wake-up is pending from a successful request until a take finds the inbox empty. A request
// that fails (the window's queue full, the window gone) leaves none pending, so the next entry asks
// again (WakeUpLost); Stranded tells a retry timer that entries wait with no wake-up on its way.
//
// Threads: Add, HoldsLimit and WaitForRoom on the reader threads; Take, EndBatch, Stranded,
// LetReadersPass and Close on the UI thread; the rest anywhere. No call leaves the inbox: the
// caller asks for the wake-up, pauses or resumes its reading, with no lock of the inbox held.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

namespace GAMELAUNCHER {

struct InboxLoad {
  std::size_t entries = 0;
  std::size_t bytes = 0;
};

template <typename Entry>
class BoundedInbox {
 public:
  // At its limit when it holds limit.entries entries or limit.bytes bytes.
  explicit BoundedInbox(InboxLoad limit) : limit_(limit) {}
  BoundedInbox(const BoundedInbox&) = delete;
  BoundedInbox& operator=(const BoundedInbox&) = delete;

  // Queues what was read, also past the limit: the reader checks the limit before it reads more.
  // True when the caller must ask for a wake-up: none is on its way. False once closed.
  bool Add(Entry entry, std::size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return false;
    waiting_.push_back({std::move(entry), bytes});
    held_.entries += 1;
    held_.bytes += bytes;
    peak_.entries = std::max(peak_.entries, held_.entries);
    peak_.bytes = std::max(peak_.bytes, held_.bytes);
    return !std::exchange(wakePending_, true);
  }

  // For a reader that pauses its source: true while the inbox holds its limit; the batch that
  // makes room then says so (EndBatch), for the reader to be told to resume.
  bool HoldsLimit() {
    std::lock_guard<std::mutex> lock(mutex_);
    readerHeld_ = AtLimit();
    return readerHeld_;
  }

  // For a reader that blocks instead: waits while the inbox holds its limit. False once closed.
  bool WaitForRoom() {
    std::unique_lock<std::mutex> lock(mutex_);
    roomMade_.wait(lock, [this] { return closed_ || passing_ || !AtLimit(); });
    return !closed_;
  }
  // The UI thread is about to wait for a blocked reader (it ends the reader's source): readers
  // go on past the limit until the next batch ends.
  void LetReadersPass() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      passing_ = true;
    }
    roomMade_.notify_all();
  }

  // Moves the oldest entry into out; false, with no wake-up pending any more, when none waits.
  bool Take(Entry& out) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (waiting_.empty()) {
      wakePending_ = false;
      return false;
    }
    out = std::move(waiting_.front().entry);
    held_.entries -= 1;
    held_.bytes -= waiting_.front().bytes;
    waiting_.pop_front();
    return true;
  }

  struct BatchEnd {
    bool askWake;    // entries wait: the caller asks for the next wake-up
    bool roomAgain;  // a reader that paused at the limit may read again
  };
  // A batch ends. Blocked readers are woken when there is room.
  BatchEnd EndBatch() {
    BatchEnd end{};
    {
      std::lock_guard<std::mutex> lock(mutex_);
      wakePending_ = !waiting_.empty();
      end.askWake = wakePending_;
      passing_ = false;
      if (AtLimit()) return end;
      end.roomAgain = std::exchange(readerHeld_, false);
    }
    roomMade_.notify_all();
    return end;
  }

  // The wake-up could not be asked for: the next entry asks again.
  void WakeUpLost() {
    std::lock_guard<std::mutex> lock(mutex_);
    wakePending_ = false;
  }

  // Entries wait and no wake-up is on its way to take them.
  bool Stranded() {
    std::lock_guard<std::mutex> lock(mutex_);
    return !wakePending_ && !waiting_.empty();
  }

  // What waits is dropped (outside the lock), later entries are refused, blocked readers return.
  void Close() {
    std::deque<Waiting> dropped;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      closed_ = true;
      waiting_.swap(dropped);
      held_ = InboxLoad();
    }
    roomMade_.notify_all();
  }

  // The most it held at once.
  InboxLoad peak() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return peak_;
  }

 private:
  struct Waiting {
    Entry entry;
    std::size_t bytes;
  };

  bool AtLimit() const { return held_.entries >= limit_.entries || held_.bytes >= limit_.bytes; }

  const InboxLoad limit_;
  mutable std::mutex mutex_;
  std::condition_variable roomMade_;
  std::deque<Waiting> waiting_;
  InboxLoad held_;
  InboxLoad peak_;
  bool wakePending_ = false;
  bool readerHeld_ = false;
  bool passing_ = false;
  bool closed_ = false;
};

}  // namespace GAMELAUNCHER
