// One download run on a task thread of its own: file information, slices over one libcurl multi
// handle with pause, stop, speed limits and re-downloads, the finish, and one Result.
#pragma once

#include <curl/curl.h>

#include <atomic>
#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "options.h"
#include "segdl/result.h"
#include "segdl/types.h"

namespace segdl {

class ProgressHandler;
class ScopedCurl;
class Slice;
class SliceManager;
class SpeedHandler;

// What the file-information request learned.
struct FileInfo {
  bool accept_ranges = true;
  int64 file_size = -1;
  std::string content_md5;
  std::string redirect_url;
};

class EntryHandler {
 public:
  EntryHandler();
  // Waits until the task has ended.
  virtual ~EntryHandler();
  EntryHandler(const EntryHandler&) = delete;
  EntryHandler& operator=(const EntryHandler&) = delete;

  std::shared_future<Result> start(Options* options);
  void stop();
  void pause();
  void resume();
  DownloadState state() const { return state_; }
  std::shared_future<Result> futureResult() const { return task_future_; }
  int64 originFileSize() const;

 private:
  Result runTask();
  Result download();
  Result transfer(const std::shared_ptr<SliceManager>& manager);
  bool fetchFileInfo(const std::string& url, FileInfo& fileInfo);
  CURLcode performInfoRequest(CURL* curl);
  void collectFinishedSlices();
  std::shared_ptr<Slice> pickSlice();
  std::shared_ptr<SliceManager> sliceManager() const;
  void setSliceManager(std::shared_ptr<SliceManager> manager);

  std::shared_future<Result> task_future_;
  Options* options_ = nullptr;
  std::shared_ptr<SliceManager> slice_manager_;
  std::shared_ptr<ProgressHandler> progress_handler_;
  std::shared_ptr<SpeedHandler> speed_handler_;
  CURLM* multi_handle_ = nullptr;
  std::shared_ptr<ScopedCurl> info_handle_;
  std::atomic<bool> stop_requested_{false};
  std::atomic<bool> paused_{false};
  std::atomic<DownloadState> state_{STOPPED};

  // Guards the slice manager pointer, read by callers on other threads.
  mutable std::mutex manager_mutex_;
  // The file-information request runs on its own multi handle so that stop can wake it.
  CURLM* info_multi_ = nullptr;
  std::mutex info_mutex_;
  bool info_running_ = false;
  std::atomic<bool> info_aborted_{false};
  // A slice's range came back as the whole file; the run goes on as one slice, once.
  bool range_refused_ = false;
  bool single_slice_fallback_done_ = false;
};

}  // namespace segdl
