// Reports the file size and the downloaded byte count every 500 ms on a thread of its own, until
// the download's stop events are set. One download's reporter, not the launcher's progress bar
// (GAMELAUNCHER::ProgressHandler).
#pragma once

#include <future>
#include <memory>

#include "options.h"

namespace segdl {

class SliceManager;

class ProgressHandler {
 public:
  ProgressHandler(Options* options, std::shared_ptr<SliceManager> manager);
  // Waits for the thread; the owner sets the own stop event first.
  virtual ~ProgressHandler();
  ProgressHandler(const ProgressHandler&) = delete;
  ProgressHandler& operator=(const ProgressHandler&) = delete;

 private:
  void run();

  std::future<void> thread_;
  Options* options_;
  std::shared_ptr<SliceManager> manager_;
};

}  // namespace segdl
