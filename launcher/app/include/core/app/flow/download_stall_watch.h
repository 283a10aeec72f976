// Tells when a download has stood still too long: the done-byte count has not moved for more than
// the limit while the total is above it. Once it has said so, it says so again only after another
// whole limit of standstill, so a download that stays stuck is asked to stop once per limit.
//
// Threads: Observe may be called from any thread (the update's and the patch's progress threads);
// the values sit under a lock of their own, and the clock is called under it.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>

namespace GAMELAUNCHER {

// Milliseconds of a monotonic clock; an empty one means GetTickCount64.
using TickClock = std::function<uint64_t()>;

class DownloadStallWatch {
 public:
  DownloadStallWatch(std::chrono::milliseconds limit, TickClock clock);

  // One progress report; true when the download has stalled and is to be stopped.
  bool Observe(int64_t totalBytes, int64_t doneBytes);

 private:
  const uint64_t limitMs_;
  const TickClock clock_;

  std::mutex mutex_;
  bool started_ = false;
  int64_t lastDone_ = 0;
  uint64_t lastMoveTick_ = 0;
};

}  // namespace GAMELAUNCHER
