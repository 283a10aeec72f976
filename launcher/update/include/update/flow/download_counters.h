// The byte counters of the stage under way and its percentage: written by the worker and the
// downloader's progress thread, read by the progress handler's thread. Atomics, no lock.
#pragma once

#include <atomic>
#include <cstdint>

#include "update/progress/progress_source.h"

namespace GAMELAUNCHER {

class DownloadCounters : public IProgressSource {
 public:
  // A new stage: total bytes (-1 when unknown), nothing finished, nothing under way, 0 percent.
  void BeginStage(int64_t totalBytes);
  void ClearAll() { BeginStage(0); }
  // A part of the stage is complete (its bytes are no longer under way); an unknown size adds nothing.
  void AddFinished(int64_t bytes);
  // Bytes received of the part under way.
  void SetCurrent(int64_t bytes);

  int32_t GetPercent() const override { return percent_; }
  int64_t GetDownloadedBytes() const override { return finished_ + current_; }
  int64_t GetTotalBytes() const override { return total_; }

 private:
  // (finished + current) * 100 / total, cut and capped at 100; left alone while total <= 0.
  void Recompute();

  std::atomic<int32_t> percent_{0};
  std::atomic<int64_t> total_{0};
  std::atomic<int64_t> finished_{0};
  std::atomic<int64_t> current_{0};
};

}  // namespace GAMELAUNCHER
