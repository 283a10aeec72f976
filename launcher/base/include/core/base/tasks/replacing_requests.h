// Network requests of which only the newest counts: each runs on a thread of its own with a stop
// signal of its own. Starting one asks the one before to stop and never waits for it; a thread is
// joined once it has ended (at a later start), or after its stop was asked (StopAll). So the
// caller, a UI thread, never waits for a request that does network I/O: a body ends its call
// promptly once its signal is set (an HTTP cancel check), and answers no one then.
//
// Thread rules: Start and StopAll from the owner's thread, never from a body; no lock is held
// while a body runs or a thread is joined. The destructor calls StopAll.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "support/threads/owned_workers.h"
#include "support/threads/stop_signal.h"

namespace GAMELAUNCHER {

class ReplacingRequests {
 public:
  using Body = std::function<void(const StopSignal& stop)>;

  ReplacingRequests() = default;
  ~ReplacingRequests();
  ReplacingRequests(const ReplacingRequests&) = delete;
  ReplacingRequests& operator=(const ReplacingRequests&) = delete;

  // Asks the running request to stop, then runs body on a new thread; false (logged) when no
  // thread can be made.
  bool Start(Body body);
  // Asks every request to stop and joins them; later starts still work.
  void StopAll();

 private:
  std::shared_ptr<StopSignal> newest_;
  OwnedWorkers threads_{{L"request", std::chrono::seconds(2), nullptr}};
};

}  // namespace GAMELAUNCHER
