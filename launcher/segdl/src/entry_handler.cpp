/*
 * Runs one download end to end on a task thread: it fetches the file information with retries,
 * restores or lays out slices through a SliceManager, then drives every slice over one libcurl
 * multi handle until all are collected, the run is stopped, or polling fails. start() launches
 * runTask(), which calls download() and then transfer(). It then tears down the handlers and the
 * manager and reports one Result. stop(), pause() and resume() act from other threads only through
 * the atomic state, the own stop event and the wakeups of both poll loops. The slice manager
 * pointer is shared with those threads under a mutex.
 */
#include "entry_handler.h"

#include <algorithm>
#include <chrono>

#include "file_utils.h"
#include "progress_handler.h"
#include "slice.h"
#include "slice_manager.h"
#include "speed_handler.h"
#include "verbose.h"

namespace segdl {
namespace {

// The pause loop waits on the stop event in steps of this length, so a resume is seen within about
// 50 ms; a stop sets the event and ends the wait at once.
constexpr int kPauseStepMs = 50;

// A share of a total among the running transfers; -1 (no limit) stays -1.
int64 ShareOf(int64 total, int64 parts, bool unlimitedWhenNegativeOne) {
  // Example: a max speed of -1 divided among four transfers stays -1 instead of becoming 0 through
  // integer division.
  if (unlimitedWhenNegativeOne && total == -1) return -1;
  // Example: 8000000 over 4 parts gives 2000000 each; with 0 parts the whole total goes to the one
  // caller.
  return parts > 0 ? total / parts : total;
}

}  // namespace

// The multi handle may come back null; transfer() checks it and fails with INIT_CURL_MULTI_FAILED
// rather than using it.
EntryHandler::EntryHandler(Options* options)
    : options_(options), info_request_(options), multi_handle_(curl_multi_init()) {}

// The task thread uses this object's members, so destruction has to wait for it to end.
EntryHandler::~EntryHandler() { wait(); }

void EntryHandler::wait() const {
  if (task_future_.valid()) task_future_.wait();
}

std::shared_future<Result> EntryHandler::start() {
  // Cleared here rather than on the task, so that a stop arriving right after start is kept.
  options_->own_stop_event.unset();
  // Set before the task is launched, so state() reads DOWNLOADING as soon as start() returns.
  state_ = DOWNLOADING;
  task_future_ = std::async(std::launch::async, &EntryHandler::runTask, this).share();
  return task_future_;
}

void EntryHandler::stop() {
  options_->own_stop_event.set();
  state_ = STOPPED;
  // Both wakeups cut short a poll in progress, in the file-information request or in the transfer
  // loop, so the stop is seen at once rather than after the poll's timeout.
  info_request_.wake();
  if (multi_handle_) curl_multi_wakeup(multi_handle_.get());
}

// Only a running transfer pauses and only a paused one resumes: a call that races the end of the
// run finds it STOPPED and leaves it so.
void EntryHandler::pause() {
  // Before the file size is known, and after the run has released its manager, there is nothing to
  // pause and the call does nothing.
  if (!sliceManager()) return;
  DownloadState running = DOWNLOADING;
  state_.compare_exchange_strong(running, PAUSED);
}

void EntryHandler::resume() {
  if (!sliceManager()) return;
  DownloadState paused = PAUSED;
  state_.compare_exchange_strong(paused, DOWNLOADING);
}

int64 EntryHandler::originFileSize() const {
  std::shared_ptr<SliceManager> manager = sliceManager();
  // -1 while no manager exists, both before slices are laid out and after the run ends.
  return manager ? manager->originFileSize() : -1;
}

std::shared_ptr<SliceManager> EntryHandler::sliceManager() const {
  std::lock_guard<std::mutex> lock(manager_mutex_);
  return slice_manager_;
}

void EntryHandler::setSliceManager(std::shared_ptr<SliceManager> manager) {
  std::lock_guard<std::mutex> lock(manager_mutex_);
  slice_manager_ = std::move(manager);
}

Result EntryHandler::runTask() {
  Result result = download();
  options_->own_stop_event.set();
  // The state is STOPPED, the handlers are reset and the manager is released and cleared before
  // the result functor runs, so inside that functor originFileSize() already reads -1.
  state_ = STOPPED;
  speed_handler_.reset();
  progress_handler_.reset();
  if (std::shared_ptr<SliceManager> manager = sliceManager()) {
    manager->release();
    setSliceManager(nullptr);
  }
  if (options_->result_functor) options_->result_functor(result);
  return result;
}

Result EntryHandler::download() {
  const VerboseFunctor& log = options_->verbose_functor;
  EmitVerbose(log, "URL: %s.\n", options_->url.c_str());
  EmitVerbose(log, "Thread number: %d.\n", options_->thread_num);
  EmitVerbose(log, "Disk Cache Size: %ld.\n", static_cast<long>(options_->disk_cache_size));
  EmitVerbose(log, "Target file path: %s.\n", options_->target_file_path.c_str());
  EmitVerbose(log, "Fetching file size...\n");

  FileInfo fileInfo;
  bool fetched = false;
  // attempt counts from 0, so fetch_file_info_retry_times of 2 allows three fetches (attempts 0, 1
  // and 2); a value of 0 allows exactly one.
  for (int64 attempt = 0; !fetched; ++attempt) {
    if (stopping()) return CANCELED;
    fetched = info_request_.fetch(options_->url, fileInfo);
    if (fetched) break;
    EmitVerbose(log, "Fetching file size failed, retry...\n");
    if (attempt >= options_->fetch_file_info_retry_times) {
      EmitVerbose(log, "Fetch file size failed.\n");
      // A stop makes a running fetch fail, so a failure seen while stopping is reported as
      // CANCELED.
      return stopping() ? CANCELED : FETCH_FILE_INFO_FAILED;
    }
  }
  if (stopping()) return CANCELED;
  EmitVerbose(log, "File size: %lld.\n", static_cast<long long>(fileInfo.file_size));
  if (fileInfo.file_size == 0) {
    // An empty remote file needs no slices or transfers; only the empty target file is created.
    return CreateSizedFile(options_->target_file_path, 0) ? SUCCESSED : CREATE_TARGET_FILE_FAILED;
  }
  EmitVerbose(log, "Content MD5: %s.\n", fileInfo.content_md5.c_str());
  EmitVerbose(log, "Redirect URL: %s.\n", fileInfo.redirect_url.c_str());
  // Slices are fetched from the effective URL found after redirects.
  auto manager = std::make_shared<SliceManager>(options_, fileInfo.redirect_url);
  setSliceManager(manager);
  // When the index cannot be restored, the slices are laid out anew from the fetched size and MD5,
  // and a layout failure ends the run with that result.
  if (manager->restoreFromIndex(fileInfo.file_size, fileInfo.content_md5) != SUCCESSED) {
    manager->setOriginFileSize(fileInfo.file_size);
    manager->setContentMd5(fileInfo.content_md5);
    Result created = manager->createSlices(fileInfo.accept_ranges);
    if (created != SUCCESSED) return created;
  }
  if (manager->verifyResult(false) == SUCCESSED) {
    EmitVerbose(log, "All of slices have been downloaded.\n");
    // Bytes complete on disk are still checked: an earlier run may have ended before its check.
    return manager->finishTransfer(true, nullptr);
  }
  return transfer(manager);
}

Result EntryHandler::transfer(const std::shared_ptr<SliceManager>& manager) {
  const VerboseFunctor& log = options_->verbose_functor;
  CURLM* multi = multi_handle_.get();
  if (!multi) {
    EmitVerbose(log, "curl_multi_init failed.\n");
    return INIT_CURL_MULTI_FAILED;
  }
  // Example: thread_num 8 with 3 pending slices gives 3 first transfers, so a disk cache of
  // 12000000 is split as 4000000 each.
  const int64 first = std::min(options_->thread_num, manager->pendingSliceCount());
  int64 cache = ShareOf(options_->disk_cache_size, first, false);
  int64 speed = ShareOf(options_->max_speed, first, true);
  EmitVerbose(log, "Disk cache per slice: %lld.\n", static_cast<long long>(cache));
  EmitVerbose(log, "Max speed per slice: %lld.\n", static_cast<long long>(speed));
  int started = 0;
  // Starts up to thread_num pending slices; a start failure on any one of them ends the run with
  // that result.
  for (int i = 0; i < options_->thread_num; ++i) {
    std::shared_ptr<Slice> slice = manager->findSlice(Slice::PENDING);
    if (!slice) break;
    slice->setStatus(Slice::STARTING);
    Result result = slice->start(multi, cache, speed);
    if (result != SUCCESSED) {
      EmitVerbose(log, "Slice<%d> start downloading failed: %s.\n", slice->index(), GetResultString(result));
      return result;
    }
    EmitVerbose(log, "Slice<%d> start downloading.\n", slice->index());
    ++started;
  }
  if (started == 0) {
    EmitVerbose(log, "No available slice.\n");
    return UNKNOWN_ERROR;
  }
  // The progress and speed handlers exist only when their functors are set, and runTask() drops
  // them at the end.
  if (options_->progress_functor) progress_handler_ = std::make_shared<ProgressHandler>(options_, manager);
  if (options_->realtime_speed_functor) {
    speed_handler_ = std::make_shared<SpeedHandler>(manager->downloadedBytes(), options_, manager);
  }

  long timeout = -1;
  curl_multi_timeout(multi, &timeout);
  // The multi handle's advice is read once and then fixed: none (-1) or 0 gives 100 ms, 5000 is
  // capped at 1000 ms, and 300 stays 300 ms.
  const int waitMs = timeout <= 0 ? 100 : static_cast<int>(std::min<long>(timeout, 1000));

  int running = 0;
  // This first perform fills running before the loop tests it.
  curl_multi_perform(multi, &running);
  EmitVerbose(log, "Start downloading.\n");
  auto noted = std::chrono::steady_clock::now();
  // A transfer that ended inside a perform is still TRANSFERRING until collected: the loop goes
  // on for it, so the slices after it are started too.
  while (running > 0 || state_ == PAUSED || manager->findSlice(Slice::TRANSFERRING)) {
    holdWhilePaused(manager);
    if (stopping()) break;
    if (std::chrono::steady_clock::now() - noted >=
        std::chrono::milliseconds(options_->limits.index_write_interval_ms)) {
      manager->flushSlices();
      manager->writeIndexFile();
      noted = std::chrono::steady_clock::now();
    }
    // Poll rather than select: descriptors above FD_SETSIZE would overflow an fd_set.
    CURLMcode polled = curl_multi_poll(multi, nullptr, 0, waitMs, nullptr);
    if (polled != CURLM_OK) {
      EmitVerbose(log, "curl_multi_poll failed, code: %ld(%s).\n", static_cast<long>(polled),
                  curl_multi_strerror(polled));
      // A poll failure leaves the loop; finishTransfer() below still runs.
      break;
    }
    // stop() wakes the poll, so the stop is checked again right after it returns.
    if (stopping()) break;
    curl_multi_perform(multi, &running);
    failStalledSlices(manager);
    // While running equals thread_num no transfer has ended, so there is nothing to collect and no
    // connection is free for another slice.
    if (running >= options_->thread_num) continue;
    collectFinishedSlices();
    if (range_refused_) {
      range_refused_ = false;
      single_slice_fallback_done_ = true;
      EmitVerbose(log, "The server ignores byte ranges, downloading as one slice.\n");
      if (manager->restartAsSingleSlice(multi) != SUCCESSED) break;
      // running is set to 0 so the next started slice gets the whole cache and speed and is
      // performed at once below.
      running = 0;
    }
    std::shared_ptr<Slice> slice = pickSlice();
    if (!slice) continue;
    slice->setStatus(Slice::STARTING);
    // Example: with 2 transfers running, the new slice gets a third of the disk cache and a third
    // of max speed.
    const int64 share = running + 1;
    Result result = slice->start(multi, ShareOf(options_->disk_cache_size, share, false),
                                 ShareOf(options_->max_speed, share, true));
    // While other transfers run, the next perform in the loop drives the new one.
    if (running > 0) continue;
    if (result != SUCCESSED) {
      // With nothing running and the start failed, running is set to 1 so the loop does not end
      // this round and pickSlice() can try again.
      running = 1;
      EmitVerbose(log, "Slice<%d> start downloading failed: %s.\n", slice->index(), GetResultString(result));
    } else {
      curl_multi_perform(multi, &running);
      EmitVerbose(log, "Slice<%d> start downloading.\n", slice->index());
    }
  }
  EmitVerbose(log, "Downloading end.\n");
  // Runs whatever ended the loop: completion, a stop, a poll failure or a failed single-slice
  // restart.
  Result result = manager->finishTransfer(true, multi);
  state_ = STOPPED;
  if (result == SUCCESSED) {
    EmitVerbose(log, "All success!\n");
    return result;
  }
  // Any non-success while a stop is requested is reported as CANCELED.
  return stopping() ? CANCELED : result;
}

void EntryHandler::holdWhilePaused(const std::shared_ptr<SliceManager>& manager) {
  if (state_ != PAUSED) return;
  while (state_ == PAUSED && !stopping()) options_->own_stop_event.wait(kPauseStepMs);
  // The stall clocks restart so the time spent paused is not taken as silence by
  // failStalledSlices().
  for (const auto& slice : manager->slices()) slice->restartStallClock();
}

void EntryHandler::failStalledSlices(const std::shared_ptr<SliceManager>& manager) {
  const auto limit = std::chrono::milliseconds(options_->limits.stall_timeout_ms);
  const auto now = Slice::Clock::now();
  for (const auto& slice : manager->slices()) {
    if (!slice->stalled(now, limit)) continue;
    EmitVerbose(options_->verbose_functor, "Slice<%d> received nothing for %d ms.\n", slice->index(),
                options_->limits.stall_timeout_ms);
    slice->setStatus(Slice::FAILED);
    slice->addFailure();
    // A stalled slice is marked FAILED with one more failure and stopped on the multi handle, so
    // pickSlice() may start it again within slice_retry_limit.
    slice->stop(multi_handle_.get());
  }
}

void EntryHandler::collectFinishedSlices() {
  std::shared_ptr<SliceManager> manager = sliceManager();
  const VerboseFunctor& log = options_->verbose_functor;
  int left = 0;
  // Drains every message now queued; messages other than CURLMSG_DONE and handles of no known
  // slice are skipped.
  while (CURLMsg* message = curl_multi_info_read(multi_handle_.get(), &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    std::shared_ptr<Slice> slice = manager->findSlice(message->easy_handle);
    if (!slice) continue;
    // A slice whose end was moved earlier by a split stops short on purpose, so whatever libcurl
    // reported for it counts as success.
    const CURLcode code = slice->endedAtShortenedEnd() ? CURLE_OK : message->data.result;
    const bool refused = slice->rangeRefused() || code == CURLE_RANGE_ERROR;
    // The first range refusal switches the run to one slice and is not counted against the slice;
    // once the fallback is done, a refusal counts as an ordinary failure.
    if (code != CURLE_OK && refused && !single_slice_fallback_done_) {
      range_refused_ = true;
      slice->setStatus(Slice::FAILED);
    } else if (code != CURLE_OK) {
      EmitVerbose(log, "Slice<%d> download failed %ld(%s).\n", slice->index(), static_cast<long>(code),
                  curl_easy_strerror(code));
      slice->setStatus(Slice::FAILED);
      slice->addFailure();
    } else if (slice->isCompleted()) {
      slice->setStatus(Slice::COMPLETED);
    } else if (slice->end() == -1) {
      slice->setStatus(Slice::ENDED_OPEN);
    } else {
      // A closed range that ended without error but short of its end counts as a failed transfer.
      slice->setStatus(Slice::FAILED);
      slice->addFailure();
    }
    slice->stop(multi_handle_.get());
  }
}

// Chooses at most one slice per round, in this order: a pending slice, a failed slice under its
// retry limit, half split from the longest remaining range, and finally an open-ended slice once
// nothing else is transferring.
std::shared_ptr<Slice> EntryHandler::pickSlice() {
  std::shared_ptr<SliceManager> manager = sliceManager();
  const VerboseFunctor& log = options_->verbose_functor;
  if (std::shared_ptr<Slice> pending = manager->findSlice(Slice::PENDING)) return pending;
  if (std::shared_ptr<Slice> failed = manager->findSlice(Slice::FAILED)) {
    // A failed slice at its retry limit, or past its size limit, yields nothing this round rather
    // than a split.
    if (failed->failureCount() >= options_->slice_retry_limit || failed->pastSizeLimit()) return nullptr;
    EmitVerbose(log, "Re-download slice<%d>.\n", failed->index());
    return failed;
  }
  // A connection would sit idle while others still have far to go: it takes over half of the
  // longest way left.
  if (std::shared_ptr<Slice> piece = manager->splitLargestSlice(options_->limits.min_split_bytes)) {
    EmitVerbose(log, "Slice<%d> takes over %lld-%lld.\n", piece->index(), static_cast<long long>(piece->begin()),
                static_cast<long long>(piece->end()));
    return piece;
  }
  // An open-ended slice is judged only when no other slice is transferring.
  if (manager->findSlice(Slice::TRANSFERRING)) return nullptr;
  std::shared_ptr<Slice> open = manager->findSlice(Slice::ENDED_OPEN);
  if (!open) return nullptr;
  // With the size unknown there is nothing to check the open range against; with the whole result
  // verified, it is complete.
  if (manager->originFileSize() < 0 || manager->verifyResult(false) == SUCCESSED) {
    open->setStatus(Slice::COMPLETED);
    return nullptr;
  }
  // An open range that keeps ending short counts as a failed transfer, so it cannot loop forever.
  if (open->failureCount() >= options_->slice_retry_limit) {
    open->setStatus(Slice::FAILED);
    return nullptr;
  }
  // The failure is counted before each retry, so with slice_retry_limit 3 an open range is
  // downloaded again at most three times before it is marked FAILED.
  open->addFailure();
  EmitVerbose(log, "Re-download slice<%d>.\n", open->index());
  return open;
}

}  // namespace segdl
