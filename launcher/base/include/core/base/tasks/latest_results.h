// What a partner library's threads hand to the UI thread: the latest result of each kind. A result
// given while an earlier one of its kind still waits replaces it, and at most one wake-up per kind
// is on its way, so a partner that calls back without pause costs one waiting result and one
// queued wake-up per kind, whatever its pace: neither memory nor the UI thread's turns grow with
// it. Once closed (the end has begun), results are dropped before any wake-up is asked for.
//
// Only for kinds where the newest result says all (a sign-in's answer, a window closed, a state
// reported); a kind whose every occurrence matters goes through a BoundedInbox instead.
//
// Threads: Give and WakeUpLost on the partner's threads, which it never blocks (they may hold the
// partner's own locks while the UI thread calls into the partner); Take on the UI thread; Close
// anywhere. No call leaves the object: the giver asks for the wake-up with no lock held.
#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace GAMELAUNCHER {

template <typename Kind, typename Result>
class LatestResults {
 public:
  LatestResults() = default;
  LatestResults(const LatestResults&) = delete;
  LatestResults& operator=(const LatestResults&) = delete;

  // Keeps result as the latest of its kind. True when the caller must ask the UI thread to take
  // that kind: no wake-up for it is on its way. False once closed: the result is dropped.
  bool Give(const Kind& kind, Result result) {
    std::optional<Result> replaced;  // let go after the lock
    std::lock_guard<std::mutex> lock(mutex_);
    if (closed_) return false;
    Slot& slot = slots_[kind];
    replaced = std::exchange(slot.result, std::move(result));
    return !std::exchange(slot.wakePending, true);
  }

  // The wake-up could not be asked for (the UI thread's queue is full or gone): the next result
  // of the kind asks again.
  void WakeUpLost(const Kind& kind) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto slot = slots_.find(kind);
    if (slot != slots_.end()) slot->second.wakePending = false;
  }

  // The latest result of kind not yet taken; from now on a new result of it asks for a wake-up.
  std::optional<Result> Take(const Kind& kind) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto slot = slots_.find(kind);
    if (slot == slots_.end()) return std::nullopt;
    slot->second.wakePending = false;
    return std::exchange(slot->second.result, std::nullopt);
  }

  // What waits is dropped (outside the lock) and later results are refused.
  void Close() {
    std::map<Kind, Slot> dropped;
    std::lock_guard<std::mutex> lock(mutex_);
    closed_ = true;
    slots_.swap(dropped);
  }

 private:
  struct Slot {
    std::optional<Result> result;
    bool wakePending = false;
  };

  std::mutex mutex_;
  std::map<Kind, Slot> slots_;
  bool closed_ = false;
};

}  // namespace GAMELAUNCHER
