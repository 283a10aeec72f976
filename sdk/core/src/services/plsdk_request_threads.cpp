/*
 * Runs each request's work on its own thread and keeps one shared Entry per thread in entries_, so
 * the owner can abort, wait for and reap the threads. start adds the entry and spawns the thread
 * under mutex_. run calls the work with a Request, then marks the entry finished and notifies
 * changed_. takeFinished splices finished entries out under the lock, and the next start or stop
 * joins them outside it. stop closes the set and raises every abort flag; Request::deliver checks
 * that flag under the same mutex before it hands a result to the host.
 */
#include "sdk/core/services/plsdk_request_threads.h"

#include <atomic>
#include <thread>
#include <utility>

#include "sdk/base/log/plsdk_logger.h"

namespace PelmorSDKPC {
// Both entries_ and the thread's lambda hold it by shared_ptr, so it outlives whichever side drops
// it first.
struct PLSDKRequestThreads::Entry {
  std::thread thread;  // set under the owner's mutex, before the thread can finish
  std::atomic<bool> aborted{false};
  bool finished = false;  // guarded by the owner's mutex; the thread's last step
};

namespace {

constexpr const char* kRequestThreadsTag = "PLSDKRequestThreads";

// Callers take these lists out of entries_ under mutex_ and call this after releasing the lock. A
// thread that has not yet run its last step needs mutex_ to mark itself finished, so joining under
// the lock could wait forever.
void joinAll(std::list<std::shared_ptr<PLSDKRequestThreads::Entry>>& entries) {
  for (const auto& entry : entries) entry->thread.join();
}

}  // namespace

bool PLSDKRequestThreads::Request::abortRequested() const { return entry_->aborted.load(); }

// The lambda holds its own copy of entry_, so it keeps working after this Request is gone.
std::function<bool()> PLSDKRequestThreads::Request::abortCheck() const {
  return [entry = entry_] { return entry->aborted.load(); };
}

bool PLSDKRequestThreads::Request::deliver(const std::function<void()>& callback) {
  {
    // stop marks entries under this mutex, so a callback either starts before stop's mark (and
    // stop waits for its thread) or not at all.
    std::lock_guard<std::mutex> lock(owner_.mutex_);
    if (entry_->aborted.load()) return false;
  }
  // Runs without the lock, so a callback that calls start or liveCount does not block on mutex_.
  callback();
  return true;
}

PLSDKRequestThreads::PLSDKRequestThreads() : PLSDKRequestThreads(Limits{}) {}

PLSDKRequestThreads::PLSDKRequestThreads(Limits limits) : limits_(limits) {}

// stop waits only limits_.stopWait; the join here then blocks on any thread that outlasted that
// wait.
PLSDKRequestThreads::~PLSDKRequestThreads() {
  stop();
  std::list<std::shared_ptr<Entry>> rest;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    rest.swap(entries_);
  }
  joinAll(rest);
}

// Once stop has closed the set, this returns false and does not run the work, until reopen is
// called. Every call also reaps threads that finished since the last reap. If the thread cannot be
// created, the entry is removed again and the exception passes on.
bool PLSDKRequestThreads::start(Work work) {
  std::list<std::shared_ptr<Entry>> finished;
  bool started = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    finished = takeFinished();
    if (!closed_) {
      auto entry = std::make_shared<Entry>();
      entries_.push_back(entry);
      try {
        entry->thread = std::thread([this, entry, work = std::move(work)]() mutable { run(entry, work); });
      } catch (...) {
        entries_.pop_back();
        throw;
      }
      started = true;
    }
  }
  joinAll(finished);
  return started;
}

// The work runs without the lock; only the finished mark and the notify take mutex_.
void PLSDKRequestThreads::run(const std::shared_ptr<Entry>& entry, Work& work) {
  Request request(*this, entry);
  work(request);
  work = nullptr;  // what the work holds (the host's callback) goes before the thread is reaped
  std::lock_guard<std::mutex> lock(mutex_);
  entry->finished = true;
  changed_.notify_all();
}

void PLSDKRequestThreads::stop() {
  const std::thread::id self = std::this_thread::get_id();
  std::list<std::shared_ptr<Entry>> finished;
  bool allEnded = false;
  std::size_t left = 0;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    closed_ = true;
    for (const auto& entry : entries_) entry->aborted.store(true);
    // The wait skips the calling thread's own entry, because stop called from inside a request's
    // work could never see that entry finish. For example, with three entries, one of them the
    // caller's, the wait ends when the other two finish or when stopWait runs out.
    allEnded = changed_.wait_for(lock, limits_.stopWait, [&] {
      for (const auto& entry : entries_) {
        if (!entry->finished && entry->thread.get_id() != self) return false;
      }
      return true;
    });
    finished = takeFinished();
    // Counts every entry still listed, the caller's own included, so the warning may count it.
    left = entries_.size();
  }
  joinAll(finished);
  if (!allEnded) {
    PLSDKLogger::getInstance()->logf(PLSDKLogLevel::WARN, kRequestThreadsTag,
                                     "{} request thread(s) still running after stop; joined later.", left);
  }
}

void PLSDKRequestThreads::reopen() {
  std::lock_guard<std::mutex> lock(mutex_);
  closed_ = false;
}

std::size_t PLSDKRequestThreads::liveCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return entries_.size();
}

// The caller holds mutex_. The next iterator is saved first because splice moves it into the other
// list.
std::list<std::shared_ptr<PLSDKRequestThreads::Entry>> PLSDKRequestThreads::takeFinished() {
  std::list<std::shared_ptr<Entry>> finished;
  for (auto it = entries_.begin(); it != entries_.end();) {
    const auto next = std::next(it);
    if ((*it)->finished) finished.splice(finished.end(), entries_, it);
    it = next;
  }
  return finished;
}

}  // namespace PelmorSDKPC
