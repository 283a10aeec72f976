/*
 * Counts the bytes of one stage. finished_ sums the completed files and current_ holds the file
 * under way; percent_ is recomputed as their share of total_.
 */
#include "update/flow/download_counters.h"

#include <algorithm>

namespace GAMELAUNCHER {

void DownloadCounters::BeginStage(int64_t totalBytes) {
  current_ = 0;
  finished_ = 0;
  percent_ = 0;
  total_ = totalBytes;
}

void DownloadCounters::AddFinished(int64_t bytes) {
  current_ = 0;
  if (bytes > 0) finished_ += bytes;
  Recompute();
}

void DownloadCounters::SetCurrent(int64_t bytes) {
  current_ = bytes;
  Recompute();
}

void DownloadCounters::Recompute() {
  const int64_t total = total_;
  if (total <= 0) return;
  // For example, total 200, finished 100 and current 50 give 75, capped at 100. A total of zero or
  // less leaves percent_ as it was.
  const double share = static_cast<double>(finished_ + current_) * 100.0 / static_cast<double>(total);
  percent_ = static_cast<int32_t>(std::min(share, 100.0));
}

}  // namespace GAMELAUNCHER
