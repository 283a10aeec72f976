/*
 * Runs one download on a task thread of its own. It fetches the file's size, MD5 and final URL
 * with one request, restores or creates slices through a SliceManager, then drives the slices on
 * one curl multi handle until none is transferring, and finally calls the options' result functor.
 * start, stop, pause and resume come from the Downloader on other threads: they only set flags,
 * the stop event and the state, and stop also wakes a size request in progress through that
 * request's own multi handle. The slice manager sits behind a mutex because queries such as
 * originFileSize read it while the task sets and clears it.
 */
#include "entry_handler.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "curl_option.h"
#include "file_utils.h"
#include "progress_handler.h"
#include "scoped_curl.h"
#include "slice.h"
#include "slice_manager.h"
#include "speed_handler.h"
#include "verbose.h"

namespace segdl {
namespace {

// Step of the paused wait, so a stop is noticed within about 50 ms while paused.
constexpr int kPauseStepMs = 50;
// Longest wait of the size request between performs; a stop's wakeup ends the wait sooner.
constexpr int kInfoPollMs = 1000;

// Discards a GET body: returning the full count tells curl every byte was taken, so the size
// request can run without HEAD and keep nothing.
size_t WriteBodyCallback(char*, size_t size, size_t count, void*) { return size * count; }

// Only ASCII letters change; header names are matched case-insensitively through it.
std::string LowerAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// For "Content-Length: 42\r\n" (length 20) the separator is at 14, and the value is substr(16, 20
// - 14 - 4 = 2), "42"; the 4 accounts for ": " and the closing "\r\n".
size_t WriteHeaderCallback(char* data, size_t size, size_t count, void* user) {
  const size_t length = size * count;
  auto* fileInfo = static_cast<FileInfo*>(user);
  // A return different from length makes curl abort the transfer, so a missing FileInfo fails the
  // request.
  if (!fileInfo) return static_cast<size_t>(-1);
  // Lines without ": ", such as the status line and the blank line that ends the headers, pass
  // through unchanged.
  if (length < 2) return length;
  const std::string line(data, length);
  const size_t separator = line.find(": ");
  if (separator == std::string::npos) return length;
  const std::string key = LowerAscii(line.substr(0, separator));
  const std::string value = length >= separator + 4 ? line.substr(separator + 2, length - separator - 4) : std::string();
  if (key == "content-length") {
    fileInfo->file_size = std::strtoll(value.c_str(), nullptr, 10);
  } else if (key == "content-md5") {
    fileInfo->content_md5 = value;
  } else if (key == "accept-ranges" && LowerAscii(value) == "none") {
    fileInfo->accept_ranges = false;
  }
  return length;
}

// A share of a total among the running transfers; -1 (no limit) stays -1.
int64 ShareOf(int64 total, int64 parts, bool unlimitedWhenNegativeOne) {
  // An 8000000-byte cache over 4 transfers gives 2000000 each; a speed of -1 stays -1 instead of
  // becoming 0, and zero parts leave the total whole.
  if (unlimitedWhenNegativeOne && total == -1) return -1;
  return parts > 0 ? total / parts : total;
}

}  // namespace

EntryHandler::EntryHandler() = default;

// Waits for the task first, because runTask uses this object up to the result functor; then it
// frees the size request's multi handle.
EntryHandler::~EntryHandler() {
  if (task_future_.valid()) task_future_.wait();
  if (info_multi_) curl_multi_cleanup(info_multi_);
}

std::shared_future<Result> EntryHandler::start(Options* options) {
  options_ = options;
  // Cleared here rather than on the task, so that a stop arriving right after start is kept.
  options_->own_stop_event.unset();
  paused_ = false;
  stop_requested_ = false;
  state_ = DOWNLOADING;
  // The task receives this; the destructor's wait keeps the object alive until runTask returns.
  task_future_ = std::async(std::launch::async, &EntryHandler::runTask, this).share();
  return task_future_;
}

void EntryHandler::stop() {
  // The transfer loop polls both the flag and the event, so either one ends it at its next round.
  stop_requested_ = true;
  if (options_) options_->own_stop_event.set();
  {
    std::lock_guard<std::mutex> lock(info_mutex_);
    // Only a request in progress is woken: curl_multi_wakeup makes its curl_multi_poll return, and
    // performInfoRequest then sees info_aborted_ and leaves its loop.
    if (info_running_) {
      info_aborted_ = true;
      curl_multi_wakeup(info_multi_);
    }
  }
  // The state reads STOPPED at once, while the task may still be finishing.
  state_ = STOPPED;
}

void EntryHandler::pause() {
  // Without a slice manager (before the size is known, or after the task has released it) pause
  // and resume do nothing.
  if (!sliceManager()) return;
  paused_ = true;
  state_ = PAUSED;
}

void EntryHandler::resume() {
  if (!sliceManager()) return;
  paused_ = false;
  state_ = DOWNLOADING;
}

int64 EntryHandler::originFileSize() const {
  std::shared_ptr<SliceManager> manager = sliceManager();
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
  // Steps in order: the stop event is set so any wait on it ends, the state becomes STOPPED, the
  // speed and progress reporters are dropped before the manager is released, and the result
  // functor runs last, on the task thread.
  options_->own_stop_event.set();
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
  // With fetch_file_info_retry_times set to 2 this makes up to three requests, stopping at the
  // first that succeeds.
  for (int attempt = 0; attempt < options_->fetch_file_info_retry_times + 1 && !fetched; ++attempt) {
    fetched = fetchFileInfo(options_->url, fileInfo);
    if (!fetched) EmitVerbose(log, "Fetching file size failed, retry...\n");
  }
  if (!fetched) {
    EmitVerbose(log, "Fetch file size failed.\n");
    return FETCH_FILE_INFO_FAILED;
  }
  EmitVerbose(log, "File size: %lld.\n", static_cast<long long>(fileInfo.file_size));
  // An empty file needs no slices: the target is created with size 0 and the run ends without a
  // slice manager or progress reports.
  if (fileInfo.file_size == 0) {
    return CreateSizedFile(options_->target_file_path, 0) ? SUCCESSED : CREATE_TARGET_FILE_FAILED;
  }
  EmitVerbose(log, "Content MD5: %s.\n", fileInfo.content_md5.c_str());
  EmitVerbose(log, "Redirect URL: %s.\n", fileInfo.redirect_url.c_str());
  // The slices request the URL reached after redirects, as found by the size request.
  auto manager = std::make_shared<SliceManager>(options_, fileInfo.redirect_url);
  setSliceManager(manager);

  // When restoring from the index fails, the slices are created fresh from the size and MD5 the
  // server sent.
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
  multi_handle_ = curl_multi_init();
  if (!multi_handle_) {
    EmitVerbose(log, "curl_multi_init failed.\n");
    return INIT_CURL_MULTI_FAILED;
  }
  auto freeMulti = [this] {
    curl_multi_cleanup(multi_handle_);
    multi_handle_ = nullptr;
  };
  // The shares are based on the slices actually started first: with 4 threads but only 2 pending
  // slices, an 8 MB cache gives 4 MB to each, not 2 MB.
  const int64 first = std::min(options_->thread_num, manager->pendingSliceCount());
  int64 cache = ShareOf(options_->disk_cache_size, first, false);
  int64 speed = ShareOf(options_->max_speed, first, true);
  EmitVerbose(log, "Disk cache per slice: %lld.\n", static_cast<long long>(cache));
  EmitVerbose(log, "Max speed per slice: %lld.\n", static_cast<long long>(speed));
  int started = 0;
  // Starts up to thread_num slices; a failed start at this stage ends the whole run with that
  // result.
  for (int i = 0; i < options_->thread_num; ++i) {
    std::shared_ptr<Slice> slice = manager->findSlice(Slice::PENDING);
    if (!slice) break;
    slice->setStatus(Slice::STARTING);
    Result result = slice->start(multi_handle_, cache, speed);
    if (result != SUCCESSED) {
      EmitVerbose(log, "Slice<%d> start downloading failed: %s.\n", slice->index(), GetResultString(result));
      freeMulti();
      return result;
    }
    EmitVerbose(log, "Slice<%d> start downloading.\n", slice->index());
    ++started;
  }
  if (started == 0) {
    EmitVerbose(log, "No available slice.\n");
    freeMulti();
    return UNKNOWN_ERROR;
  }
  // The progress and speed reporters exist only when their functor was given.
  if (options_->progress_functor) progress_handler_ = std::make_shared<ProgressHandler>(options_, manager);
  if (options_->realtime_speed_functor) {
    speed_handler_ = std::make_shared<SpeedHandler>(manager->downloadedBytes(), options_, manager);
  }

  long timeout = -1;
  curl_multi_timeout(multi_handle_, &timeout);
  // curl_multi_timeout's hint sets the poll wait: -1 or 0 gives 100 ms, 250 gives 250 ms, and 5000
  // is capped to 1000 ms.
  const int waitMs = timeout <= 0 ? 100 : static_cast<int>(std::min<long>(timeout, 1000));

  int running = 0;
  curl_multi_perform(multi_handle_, &running);
  EmitVerbose(log, "Start downloading.\n");
  auto noted = std::chrono::steady_clock::now();
  // A transfer that ended inside a perform is still TRANSFERRING until collected: the loop goes
  // on for it, so the slices after it are started too.
  while (running > 0 || paused_ || manager->findSlice(Slice::TRANSFERRING)) {
    // While paused, waits in 50 ms steps until the download is resumed or a stop is requested.
    while (paused_) {
      if (options_->stopRequested() || options_->own_stop_event.wait(kPauseStepMs)) break;
    }
    if (options_->stopRequested()) break;
    // Every index_write_interval_ms the slice caches are flushed and the index is written, so a
    // later run can resume from the index.
    if (std::chrono::steady_clock::now() - noted >= std::chrono::milliseconds(options_->index_write_interval_ms)) {
      manager->flushSlices();
      manager->writeIndexFile();
      noted = std::chrono::steady_clock::now();
    }
    // Poll rather than select: descriptors above FD_SETSIZE would overflow an fd_set.
    CURLMcode polled = curl_multi_poll(multi_handle_, nullptr, 0, waitMs, nullptr);
    if (polled != CURLM_OK) {
      EmitVerbose(log, "curl_multi_poll failed, code: %ld(%s).\n", static_cast<long>(polled), curl_multi_strerror(polled));
      break;
    }
    curl_multi_perform(multi_handle_, &running);
    // When the running transfers fill every thread slot, this round neither collects finished
    // slices nor starts a new one.
    if (running >= options_->thread_num) continue;
    collectFinishedSlices();
    // After a server ignores byte ranges, the manager restarts the download as one slice; this
    // happens once per run, and running becomes 0 so the code below treats no transfer as running.
    if (range_refused_) {
      range_refused_ = false;
      single_slice_fallback_done_ = true;
      EmitVerbose(log, "The server ignores byte ranges, downloading as one slice.\n");
      if (manager->restartAsSingleSlice(multi_handle_) != SUCCESSED) break;
      running = 0;
    }
    std::shared_ptr<Slice> slice = pickSlice();
    if (!slice) continue;
    slice->setStatus(Slice::STARTING);
    // The new slice shares the cache and the speed with the transfers already running: with 3
    // running and a 1000 B/s limit it gets 250 B/s.
    const int64 share = running + 1;
    Result result = slice->start(multi_handle_, ShareOf(options_->disk_cache_size, share, false),
                                 ShareOf(options_->max_speed, share, true));
    // With other transfers running, the next round's perform drives the new one; with none running
    // it is performed at once so that running counts it.
    if (running > 0) continue;
    if (result != SUCCESSED) {
      // Setting running to 1 keeps the loop condition true, so the next round picks another slice
      // or a retry instead of leaving the loop.
      running = 1;
      EmitVerbose(log, "Slice<%d> start downloading failed: %s.\n", slice->index(), GetResultString(result));
    } else {
      curl_multi_perform(multi_handle_, &running);
      EmitVerbose(log, "Slice<%d> start downloading.\n", slice->index());
    }
  }
  EmitVerbose(log, "Downloading end.\n");
  // The manager is given the multi handle, which is freed only after finishTransfer returns.
  Result result = manager->finishTransfer(true, multi_handle_);
  freeMulti();
  state_ = STOPPED;
  if (result == SUCCESSED) {
    EmitVerbose(log, "All success!\n");
    return result;
  }
  // A failure that follows a stop, from this handler or from the caller's event, is reported as
  // CANCELED; a success is kept even when a stop came.
  if (stop_requested_ || (options_->caller_stop_event && options_->caller_stop_event->isSetted())) return CANCELED;
  return result;
}

void EntryHandler::collectFinishedSlices() {
  std::shared_ptr<SliceManager> manager = sliceManager();
  const VerboseFunctor& log = options_->verbose_functor;
  int left = 0;
  // Drains every queued message; only DONE messages of slices the manager knows change a status.
  while (CURLMsg* message = curl_multi_info_read(multi_handle_, &left)) {
    if (message->msg != CURLMSG_DONE) continue;
    const CURLcode code = message->data.result;
    std::shared_ptr<Slice> slice = manager->findSlice(message->easy_handle);
    if (!slice) continue;
    const bool refused = slice->rangeRefused() || code == CURLE_RANGE_ERROR;
    // The first refusal of ranges marks the slice FAILED without counting a failure and leaves the
    // one-slice restart to transfer. After that fallback has run, a refusal counts like any other
    // error.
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
      slice->setStatus(Slice::FAILED);
      slice->addFailure();
    }
    slice->stop(multi_handle_);
  }
}

// Picks in order: a pending slice, then a failed one still under the retry limit, then an
// open-ended one once nothing else is transferring.
std::shared_ptr<Slice> EntryHandler::pickSlice() {
  std::shared_ptr<SliceManager> manager = sliceManager();
  const VerboseFunctor& log = options_->verbose_functor;
  if (std::shared_ptr<Slice> pending = manager->findSlice(Slice::PENDING)) return pending;
  if (std::shared_ptr<Slice> failed = manager->findSlice(Slice::FAILED)) {
    // A failed slice at its retry limit yields no slice, so no transfer is started for it.
    if (failed->failureCount() >= options_->slice_retry_limit) return nullptr;
    EmitVerbose(log, "Re-download slice<%d>.\n", failed->index());
    return failed;
  }
  if (manager->findSlice(Slice::TRANSFERRING)) return nullptr;
  std::shared_ptr<Slice> open = manager->findSlice(Slice::ENDED_OPEN);
  if (!open) return nullptr;
  // An open slice counts as complete when the file's size is unknown or the manager's check of the
  // result passes.
  if (manager->originFileSize() < 0 || manager->verifyResult(false) == SUCCESSED) {
    open->setStatus(Slice::COMPLETED);
    return nullptr;
  }
  // An open range that keeps ending short counts as a failed transfer, so it cannot loop forever.
  if (open->failureCount() >= options_->slice_retry_limit) {
    open->setStatus(Slice::FAILED);
    return nullptr;
  }
  // The failure is counted before the retry, so the limit check above stops repeated short
  // endings.
  open->addFailure();
  EmitVerbose(log, "Re-download slice<%d>.\n", open->index());
  return open;
}

// The size request runs on a multi handle of its own so that stop can wake it with
// curl_multi_wakeup.
CURLcode EntryHandler::performInfoRequest(CURL* curl) {
  {
    std::lock_guard<std::mutex> lock(info_mutex_);
    // Created on first use and kept for later attempts; the destructor frees it.
    if (!info_multi_) info_multi_ = curl_multi_init();
    if (!info_multi_) return CURLE_OUT_OF_MEMORY;
    info_running_ = true;
    info_aborted_ = false;
  }
  // The result stays CURLE_ABORTED_BY_CALLBACK when a stop ends the loop before the transfer is
  // done.
  CURLcode result = CURLE_ABORTED_BY_CALLBACK;
  if (curl_multi_add_handle(info_multi_, curl) == CURLM_OK) {
    int running = 1;
    // The loop ends on an abort, on a multi error, or when running reaches 0; in that last case
    // the DONE message gives the transfer's own result.
    while (!info_aborted_ && curl_multi_perform(info_multi_, &running) == CURLM_OK) {
      if (running == 0) {
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(info_multi_, &left)) {
          if (message->msg == CURLMSG_DONE && message->easy_handle == curl) result = message->data.result;
        }
        break;
      }
      curl_multi_poll(info_multi_, nullptr, 0, kInfoPollMs, nullptr);
    }
    curl_multi_remove_handle(info_multi_, curl);
  } else {
    result = CURLE_FAILED_INIT;
  }
  std::lock_guard<std::mutex> lock(info_mutex_);
  info_running_ = false;
  return result;
}

bool EntryHandler::fetchFileInfo(const std::string& url, FileInfo& fileInfo) {
  const VerboseFunctor& log = options_->verbose_functor;
  // One easy handle serves every attempt; curl_easy_reset clears the options the previous attempt
  // set.
  if (!info_handle_) info_handle_ = std::make_shared<ScopedCurl>();
  CURL* curl = info_handle_->get();
  if (!curl) {
    EmitVerbose(log, "curl_easy_init failed.\n");
    return false;
  }
  curl_easy_reset(curl);
  SEGDL_SET_OPTION(log, curl, CURLOPT_VERBOSE, 0L, "curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl, CURLOPT_NOSIGNAL, 1L, "curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl, CURLOPT_URL, url.c_str(), "curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) failed, return: %ld.\n");
  // A HEAD request when asked for; otherwise a GET whose body WriteBodyCallback discards.
  if (options_->fetch_file_info_head_method) {
    SEGDL_SET_OPTION(log, curl, CURLOPT_NOBODY, 1L, "curl_easy_setopt(curl, CURLOPT_NOBODY, 1L) failed, return: %ld.\n");
  } else {
    SEGDL_SET_OPTION(log, curl, CURLOPT_NOBODY, 0L, "curl_easy_setopt(curl, CURLOPT_NOBODY, 0L) failed, return: %ld.\n");
  }
  SEGDL_SET_OPTION(log, curl, CURLOPT_FOLLOWLOCATION, 1L,
                   "curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L) failed, return: %ld.\n");
  // The peer is verified, as for the slices.
  SEGDL_SET_OPTION(log, curl, CURLOPT_SSL_VERIFYHOST, 2L,
                   "curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl, CURLOPT_SSL_VERIFYPEER, 1L,
                   "curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_->network_conn_timeout),
                   "curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options_->network_conn_timeout) failed, return: "
                   "%ld.\n");
  SEGDL_SET_OPTION(log, curl, CURLOPT_WRITEFUNCTION, WriteBodyCallback,
                   "curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, __WriteBodyCallback) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl, CURLOPT_HEADERFUNCTION, WriteHeaderCallback,
                   "curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, __WriteHeaderCallback) failed, return: %ld.\n");
  // Every attempt writes into the same FileInfo the caller passed, so headers from a failed
  // attempt stay in it.
  SEGDL_SET_OPTION(log, curl, CURLOPT_HEADERDATA, static_cast<void*>(&fileInfo),
                   "curl_easy_setopt(curl, CURLOPT_HEADERDATA, (void*)&fileInfo) failed, return: %ld.\n");
  if (!options_->proxy.empty()) {
    SEGDL_SET_OPTION(log, curl, CURLOPT_PROXY, options_->proxy.c_str(),
                     "curl_easy_setopt(curl, CURLOPT_PROXY, options_->proxy.c_str()) failed, return: %ld.\n");
  }
  curl_slist* headerChunk = nullptr;
  if (!options_->http_headers.empty()) {
    for (const auto& [name, value] : options_->http_headers) {
      headerChunk = curl_slist_append(headerChunk, (name + ": " + value).c_str());
    }
    SEGDL_SET_OPTION(log, curl, CURLOPT_HTTPHEADER, headerChunk,
                     "curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerChunk) failed, return: %ld.\n");
  }
  const CURLcode performed = performInfoRequest(curl);
  // Freed only after the request has run, because curl reads the list during the transfer.
  curl_slist_free_all(headerChunk);
  if (performed != CURLE_OK) {
    EmitVerbose(log, "curl_easy_perform failed, CURLcode: %ld(%s).\n", static_cast<long>(performed),
                curl_easy_strerror(performed));
    return false;
  }
  char* effectiveUrl = nullptr;
  // After following redirects, the effective URL is the last one requested; it becomes the slices'
  // URL.
  if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effectiveUrl) == CURLE_OK && effectiveUrl) {
    fileInfo.redirect_url = effectiveUrl;
  }
  long responseCode = 0;
  const CURLcode got = curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &responseCode);
  if (got != CURLE_OK) {
    EmitVerbose(log, "Get CURLINFO_RESPONSE_CODE failed, CURLcode: %ld(%s).\n", static_cast<long>(got),
                curl_easy_strerror(got));
    return false;
  }
  // Only 200 and 350 count as success; any other code, 206 and 404 included, fails this attempt.
  if (responseCode == 200 || responseCode == 350) return true;
  EmitVerbose(log, "HTTP response code error, code: %ld.\n", responseCode);
  return false;
}

}  // namespace segdl
