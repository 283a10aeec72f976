// Reports the bytes downloaded in the last second, every 1000 ms on a thread of its own, until the
// download's stop events are set. Bytes present when it was made never count.
#pragma once

#include <future>
#include <memory>

#include "options.h"
#include "segdl/types.h"

namespace segdl {

class SliceManager;

class SpeedHandler {
 public:
  SpeedHandler(int64 initialDownloaded, Options* options, std::shared_ptr<SliceManager> manager);
  // Waits for the thread; the owner sets the own stop event first.
  virtual ~SpeedHandler();
  SpeedHandler(const SpeedHandler&) = delete;
  SpeedHandler& operator=(const SpeedHandler&) = delete;

 private:
  void run();

  std::future<void> thread_;
  int64 initial_downloaded_;
  int64 last_sample_;
  Options* options_;
  std::shared_ptr<SliceManager> manager_;
};

}  // namespace segdl
