// A thread with an owner: the owner starts it with a body, asks it to stop through the worker's
// StopSignal, and joins it. Join waits up to the join bound for the body to end; a body still
// running then is logged by name and waited for to its end, never left running: a thread cannot
// be ended safely from outside, and one left behind could use what its owner is about to free.
//
// Thread rules:
// - Every member may be called from any thread; the body runs with no lock of the worker held.
// - A Join on the worker's own thread (its body dropped its owner) cannot wait for it: the thread
//   is handed over, logged, to be joined by the next such hand-over or by JoinHandedOverWorkers at
//   the application's end. Such a body must use nothing of its owner after that; sharedSignal()
//   keeps the stop signal for it.
// - A body that waits for a person (a system box) marks the wait (sharedPersonWait()). A Join after
//   RequestStop never waits for such a body: the thread is left, logged, to JoinHandedOverWorkers,
//   which joins it when its wait has ended and otherwise leaves it to end with the process. The
//   body must use nothing of its owner after its wait, and the worker does not start again.
// - The destructor requests stop and joins.
#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "support/threads/person_wait.h"
#include "support/threads/stop_signal.h"

namespace GAMELAUNCHER {

// Starts a thread running the body; throws std::system_error when no thread can be made, as
// std::thread does.
using ThreadStarter = std::function<std::thread(std::function<void()> body)>;

struct OwnedWorkerSettings {
  std::wstring name = L"worker";  // names the worker in the log
  std::chrono::milliseconds joinBound{2000};
  ThreadStarter startThread = nullptr;  // empty: std::thread
};

enum class JoinOutcome {
  kNotRunning,  // nothing was started since the last join
  kJoined,
  kJoinedLate,   // the body overran the bound and was waited for (logged)
  kHandedOver,   // joined on its own thread: handed over (logged)
  kLeftWaiting,  // the body waits for a person: left to the application's end (logged)
};

class OwnedWorker {
 public:
  explicit OwnedWorker(OwnedWorkerSettings settings = OwnedWorkerSettings());
  ~OwnedWorker();
  OwnedWorker(const OwnedWorker&) = delete;
  OwnedWorker& operator=(const OwnedWorker&) = delete;

  // Clears the stop request and runs body on a new thread. False while a thread started earlier
  // is not joined yet, once a thread was left waiting for a person, and when no thread can be
  // made (logged).
  bool Start(std::function<void()> body);
  void RequestStop() { signal_->Request(); }
  JoinOutcome Join();
  // Started and not joined yet.
  bool joinable() const;
  // Started, and its body has returned: a Join now does not wait.
  bool finished() const;

  StopSignal& signal() const { return *signal_; }
  // For a body that may outlive its owner.
  std::shared_ptr<StopSignal> sharedSignal() const { return signal_; }
  // The mark of the body's wait for a person, for the body to keep.
  std::shared_ptr<PersonWait> sharedPersonWait() const { return personWait_; }

 private:
  struct Ending;

  const OwnedWorkerSettings settings_;
  const std::shared_ptr<StopSignal> signal_;
  const std::shared_ptr<PersonWait> personWait_;
  mutable std::mutex mutex_;  // guards the four below
  bool starting_ = false;
  bool leftWaiting_ = false;
  // A body may join before Start has kept its thread: Join waits for that.
  std::condition_variable startDone_;
  std::thread thread_;
  std::shared_ptr<Ending> ending_;
};

// Joins the last worker handed over and the workers left whose wait for a person has ended (see the
// thread rules); a worker still waiting is left to end with the process (logged). Every process
// that runs owned workers calls it in main, after every owner is gone and before it returns.
void JoinHandedOverWorkers();

}  // namespace GAMELAUNCHER
