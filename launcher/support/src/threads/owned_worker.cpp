/*
 * Owns one thread that runs a body. It tracks the body's end through a shared Ending object that
 * the thread marks after releasing its captures. Start and Join coordinate through mutex_,
 * starting_ and startDone_, so Join never misses a thread that is still being started. Join either
 * joins the thread, hands it over when called from the thread itself, or leaves it running when a
 * stop was requested while the body waits for a person. The destructor requests a stop and joins,
 * so one of these outcomes always happens before the object goes away.
 */
#include "support/threads/owned_worker.h"

#include <condition_variable>
#include <system_error>
#include <utility>

#include "support/log/launcher_log.h"
#include "threads/worker_hand_over.h"

namespace GAMELAUNCHER {

// Set by the thread once its body has returned and let go of its captures.
struct OwnedWorker::Ending {
  std::mutex mutex;
  std::condition_variable changed;
  bool ended = false;

  void Mark() {
    {
      std::lock_guard<std::mutex> lock(mutex);
      // Set under the mutex so that WaitFor's predicate cannot miss it. The notify happens after
      // the lock is released.
      ended = true;
    }
    changed.notify_all();
  }

  bool IsEnded() {
    std::lock_guard<std::mutex> lock(mutex);
    return ended;
  }

  bool WaitFor(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> lock(mutex);
    // The predicate covers spurious wakes and a Mark that happens before the wait. The result is
    // false only on timeout.
    return changed.wait_for(lock, bound, [this] { return ended; });
  }
};

// The stop signal and the wait state are shared so that a thread left waiting can keep them after
// this object is gone.
OwnedWorker::OwnedWorker(OwnedWorkerSettings settings)
    : settings_(std::move(settings)),
      signal_(std::make_shared<StopSignal>()),
      personWait_(std::make_shared<PersonWait>()) {}

OwnedWorker::~OwnedWorker() {
  RequestStop();
  Join();
}

bool OwnedWorker::Start(std::function<void()> body) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Refuses while a thread is running, while another Start is in progress, or once a thread has
    // been left waiting. That last case blocks any later Start for good.
    if (thread_.joinable() || starting_ || leftWaiting_) return false;
    starting_ = true;
  }
  // Clears a stop request from an earlier run before the new body starts.
  signal_->Clear();
  auto ending = std::make_shared<Ending>();
  std::function<void()> run = [body = std::move(body), ending]() mutable {
    body();
    // The body and its captures are released before Mark, so finished() reports true only after
    // they are gone.
    body = nullptr;
    ending->Mark();
  };
  std::thread thread;
  try {
    // Outside the lock: the starter is the caller's.
    thread = settings_.startThread ? settings_.startThread(std::move(run)) : std::thread(std::move(run));
  } catch (const std::system_error& error) {
    // A failed start leaves the thread non-joinable, and Start reports false.
    WriteLog(L"[%s] thread not started: %S", settings_.name.c_str(), error.what());
  }
  bool started = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    starting_ = false;
    started = thread.joinable();
    if (started) {
      thread_ = std::move(thread);
      ending_ = std::move(ending);
    }
  }
  // Wakes a Join that is waiting for this start to settle.
  startDone_.notify_all();
  return started;
}

JoinOutcome OwnedWorker::Join() {
  std::thread thread;
  std::shared_ptr<Ending> ending;
  bool leave = false;
  {
    std::unique_lock<std::mutex> lock(mutex_);
    // Waits for any Start in progress, so its thread is either visible here or was never made.
    startDone_.wait(lock, [this] { return !starting_; });
    // Moving the thread out makes a second Join return kNotRunning.
    thread = std::move(thread_);
    ending = std::move(ending_);
    // Under the lock: no Start comes between the decision and its mark.
    leave = thread.joinable() && thread.get_id() != std::this_thread::get_id() && signal_->requested() &&
            personWait_->waiting();
    leftWaiting_ = leftWaiting_ || leave;
  }
  if (!thread.joinable()) return JoinOutcome::kNotRunning;
  if (thread.get_id() == std::this_thread::get_id()) {
    WriteLog(L"[%s] joined on its own thread; handed over", settings_.name.c_str());
    // std::thread::join on the calling thread throws, so the handle is passed on instead of
    // joined.
    threads_internal::HandOverOwnWorker(std::move(thread));
    return JoinOutcome::kHandedOver;
  }
  if (leave) {
    // The answer may never come; the body keeps what it uses.
    WriteLog(L"[%s] waits for a person; left to the application's end", settings_.name.c_str());
    threads_internal::LeaveWaitingWorker(std::move(thread), personWait_);
    return JoinOutcome::kLeftWaiting;
  }
  // The bounded wait only decides whether lateness is logged. The join that follows still waits
  // without a limit.
  const bool late = !ending->WaitFor(settings_.joinBound);
  if (late) {
    WriteLog(L"[%s] did not stop within %d ms; waiting for it", settings_.name.c_str(),
             static_cast<int>(settings_.joinBound.count()));
  }
  thread.join();
  return late ? JoinOutcome::kJoinedLate : JoinOutcome::kJoined;
}

bool OwnedWorker::joinable() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return thread_.joinable();
}

bool OwnedWorker::finished() const {
  std::lock_guard<std::mutex> lock(mutex_);
  // False before any successful start, and false again after Join has taken the thread.
  return ending_ && ending_->IsEnded();
}

}  // namespace GAMELAUNCHER
