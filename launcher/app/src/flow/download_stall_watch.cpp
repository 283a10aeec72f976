/*
 * Tracks download progress and reports a stall when done bytes have not moved for longer than the
 * limit. A mutex guards its state, so progress callbacks may come from any thread. The default
 * clock is the system's millisecond tick count.
 */
#include "core/app/flow/download_stall_watch.h"

#include <utility>

#include "windows.h"

namespace GAMELAUNCHER {
namespace {

uint64_t SystemTickMs() { return GetTickCount64(); }

}  // namespace

DownloadStallWatch::DownloadStallWatch(std::chrono::milliseconds limit, TickClock clock)
    : limitMs_(static_cast<uint64_t>(limit.count())), clock_(clock ? std::move(clock) : TickClock(SystemTickMs)) {}

bool DownloadStallWatch::Observe(int64_t totalBytes, int64_t doneBytes) {
  std::lock_guard<std::mutex> lock(mutex_);
  const uint64_t now = clock_();
  // The first observation starts the timer, so a download that never moves is measured from its
  // first progress call.
  if (!started_) {
    started_ = true;
    lastMoveTick_ = now;
  }
  // Any change in done bytes, or a finished download, restarts the timer and is never a stall.
  if (doneBytes != lastDone_ || totalBytes == doneBytes) {
    lastDone_ = doneBytes;
    lastMoveTick_ = now;
    return false;
  }
  // Example with a 30000 ms limit and done bytes stuck since tick 1000: at tick 31000 the gap is
  // 30000, which is not a stall; at tick 31001 it is a stall.
  if (now - lastMoveTick_ <= limitMs_) return false;
  // The timer restarts after each report, so a lasting stall is reported again only after another
  // full limit has passed.
  lastMoveTick_ = now;
  return true;
}

}  // namespace GAMELAUNCHER
