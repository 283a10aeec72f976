// One download run on a task thread of its own: file information, slices over one libcurl multi
// handle with pause, stop, speed limits and re-downloads, the finish, and one Result.
//
// Threads: the task thread does the run. stop(), pause(), resume(), state(), futureResult() and
// originFileSize() may be called from any thread; a stop at any moment after start(), before the
// first request included, ends the run promptly with CANCELED (unless the file was already
// complete). The run's end always leaves the state STOPPED.
#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <mutex>

#include "file_info_request.h"
#include "options.h"
#include "segdl/result.h"
#include "segdl/types.h"
#include "support/net/curl_handles.h"

namespace segdl {

class ProgressHandler;
class Slice;
class SliceManager;
class SpeedHandler;

class EntryHandler {
 public:
  explicit EntryHandler(Options* options);
  // Waits until the task has ended.
  virtual ~EntryHandler();
  EntryHandler(const EntryHandler&) = delete;
  EntryHandler& operator=(const EntryHandler&) = delete;

  // Once per object.
  std::shared_future<Result> start();
  void stop();
  void pause();
  void resume();
  DownloadState state() const { return state_; }
  std::shared_future<Result> futureResult() const { return task_future_; }
  int64 originFileSize() const;
  // Returns once the task has ended (at once before start).
  void wait() const;

 private:
  Result runTask();
  Result download();
  Result transfer(const std::shared_ptr<SliceManager>& manager);
  bool stopping() const { return options_->stopRequested(); }
  // Waits while paused; afterwards the silence of the held transfers starts anew.
  void holdWhilePaused(const std::shared_ptr<SliceManager>& manager);
  void collectFinishedSlices();
  void failStalledSlices(const std::shared_ptr<SliceManager>& manager);
  std::shared_ptr<Slice> pickSlice();
  std::shared_ptr<SliceManager> sliceManager() const;
  void setSliceManager(std::shared_ptr<SliceManager> manager);

  Options* const options_;
  FileInfoRequest info_request_;
  // Made before start, so that stop() may wake it from another thread at any time.
  const GAMELAUNCHER::CurlMulti multi_handle_;
  std::atomic<DownloadState> state_{STOPPED};
  std::shared_future<Result> task_future_;
  std::shared_ptr<ProgressHandler> progress_handler_;
  std::shared_ptr<SpeedHandler> speed_handler_;

  // Guards the slice manager pointer, read by callers on other threads.
  mutable std::mutex manager_mutex_;
  std::shared_ptr<SliceManager> slice_manager_;
  // A slice's range came back as the whole file; the run goes on as one slice, once.
  bool range_refused_ = false;
  bool single_slice_fallback_done_ = false;
};

}  // namespace segdl
