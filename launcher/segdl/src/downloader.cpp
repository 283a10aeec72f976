/*
 * Implements the public Downloader as a thin front for one EntryHandler per run. The setters
 * normalize values into the Options owned by Impl, and start hands the handler the address of
 * those options. The current run is kept in a shared_ptr under a mutex, so control calls from
 * other threads take a copy and act on it while start may swap in a new run. Options are read and
 * written without a lock, which is why start waits for the previous run before changing them.
 */
#include "segdl/downloader.h"

#include <curl/curl.h>

#include <mutex>
#include <utility>

#include "entry_handler.h"
#include "file_utils.h"
#include "options.h"

namespace segdl {
namespace {

// These are the highest count setThreadNum accepts, the FIXED_SIZE slice size taken for a
// non-positive value (10 MiB), and the timeout taken for a non-positive connection timeout.
constexpr int kMaxThreadNum = 100;
constexpr int64 kDefaultSliceSize = 10485760;
constexpr int kDefaultConnectionTimeoutMs = 3000;

// Strips leading and trailing spaces only, not tabs or line breaks: "  a b  " gives "a b", and a
// text of only spaces gives an empty string.
std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

struct Downloader::Impl {
  // Owned here so that its address, given to each EntryHandler, stays valid for the Downloader's
  // lifetime; the destructor waits for the run before Impl goes.
  Options options;
  // One start at a time, from whichever thread.
  std::mutex start_mutex;
  // Guards the run and the copies below, which other threads read while start replaces them.
  mutable std::mutex mutex;
  std::shared_ptr<EntryHandler> run;
  std::string url;
  std::string target_file_path;

  std::shared_ptr<EntryHandler> currentRun() const {
    std::lock_guard<std::mutex> lock(mutex);
    return run;
  }
};

void Downloader::GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

void Downloader::GlobalUnInit() { curl_global_cleanup(); }

Downloader::Downloader() : impl_(std::make_unique<Impl>()) {}

// Call stop() first to end a run early; otherwise this blocks until the run finishes.
Downloader::~Downloader() {
  if (std::shared_ptr<EntryHandler> run = impl_->currentRun()) run->wait();
}

// False before the first start and once the current run reports STOPPED.
bool Downloader::running() const {
  std::shared_ptr<EntryHandler> run = impl_->currentRun();
  return run && run->state() != STOPPED;
}

std::shared_future<Result> Downloader::start(const std::string& url, const std::string& targetFilePath,
                                             std::function<void(Result)> resultFunctor,
                                             std::function<void(int64, int64)> progressFunctor,
                                             std::function<void(int64)> realtimeSpeedFunctor) {
  // Serializes starts. The checks run in order, so a running download is refused before the URL or
  // path is looked at.
  std::lock_guard<std::mutex> starting(impl_->start_mutex);
  Result refusal = SUCCESSED;
  std::string absolutePath;
  if (running()) {
    refusal = ALREADY_DOWNLOADING;
  } else if (url.empty()) {
    refusal = INVALID_URL;
  } else if (!NormalizeTargetPath(targetFilePath, absolutePath)) {
    refusal = INVALID_TARGET_FILE_PATH;
  }
  if (refusal != SUCCESSED) {
    // A refusal is still delivered through a future: a new thread calls resultFunctor with it, so
    // the functor never runs on the caller's thread, and the current run is left as it was.
    return std::async(std::launch::async,
                      [refusal, resultFunctor] {
                        if (resultFunctor) resultFunctor(refusal);
                        return refusal;
                      })
        .share();
  }
  // A stopped run reports STOPPED at once but may still be ending: let it finish before its
  // options change under it. It stays the current run until the next one has started, so a stop
  // meanwhile is not lost.
  if (std::shared_ptr<EntryHandler> previous = impl_->currentRun()) previous->wait();
  Options& options = impl_->options;
  // The URL is stored trimmed, and url() later reports that trimmed form; the path is the
  // normalized absolute one.
  options.url = TrimBlanks(url);
  options.target_file_path = absolutePath;
  options.result_functor = std::move(resultFunctor);
  options.progress_functor = std::move(progressFunctor);
  options.realtime_speed_functor = std::move(realtimeSpeedFunctor);
  auto run = std::make_shared<EntryHandler>(&options);
  std::shared_future<Result> result = run->start();
  std::shared_ptr<EntryHandler> previous;  // let go after the lock is released
  {
    std::lock_guard<std::mutex> lock(impl_->mutex);
    previous = std::exchange(impl_->run, run);
    // The copies change together with the run under the same lock, so a reader never sees the new
    // URL beside the old path.
    impl_->url = options.url;
    impl_->target_file_path = absolutePath;
  }
  return result;
}

// Each control call copies the run under the lock and calls it without the lock. The copy keeps
// the handler alive even if start replaces it meanwhile. With no run yet, the call does nothing.
void Downloader::stop() {
  if (std::shared_ptr<EntryHandler> run = impl_->currentRun()) run->stop();
}

void Downloader::pause() {
  if (std::shared_ptr<EntryHandler> run = impl_->currentRun()) run->pause();
}

void Downloader::resume() {
  if (std::shared_ptr<EntryHandler> run = impl_->currentRun()) run->resume();
}

DownloadState Downloader::state() const {
  std::shared_ptr<EntryHandler> run = impl_->currentRun();
  return run ? run->state() : STOPPED;
}

std::shared_future<Result> Downloader::futureResult() {
  std::shared_ptr<EntryHandler> run = impl_->currentRun();
  // Before the first start this is an empty shared_future; check valid() before get().
  return run ? run->futureResult() : std::shared_future<Result>();
}

int64 Downloader::originFileSize() const {
  std::shared_ptr<EntryHandler> run = impl_->currentRun();
  // -1 before the first start; afterwards whatever the current run reports.
  return run ? run->originFileSize() : -1;
}

std::string Downloader::url() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->url;
}

std::string Downloader::targetFilePath() const {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->target_file_path;
}

// Refused while running. 0 or less becomes 1, and up to 100 is kept: setThreadNum(0) stores 1,
// while 101 returns INVALID_THREAD_NUM and keeps the old value.
Result Downloader::setThreadNum(int threadNum) {
  if (running()) return ALREADY_DOWNLOADING;
  if (threadNum > kMaxThreadNum) return INVALID_THREAD_NUM;
  impl_->options.thread_num = threadNum <= 0 ? 1 : threadNum;
  return SUCCESSED;
}

Result Downloader::setDiskCacheSize(int bytes) {
  if (running()) return ALREADY_DOWNLOADING;
  // Negative sizes are stored as 0.
  impl_->options.disk_cache_size = bytes < 0 ? 0 : bytes;
  return SUCCESSED;
}

Result Downloader::setMaxDownloadSpeed(int bytesPerSecond) {
  if (running()) return ALREADY_DOWNLOADING;
  // Zero or negative is stored as -1, which maxDownloadSpeed() then returns.
  impl_->options.max_speed = bytesPerSecond <= 0 ? -1 : bytesPerSecond;
  return SUCCESSED;
}

Result Downloader::setMinDownloadSpeed(int bytesPerSecond, int durationSeconds) {
  if (running()) return ALREADY_DOWNLOADING;
  impl_->options.min_speed = bytesPerSecond <= 0 ? -1 : bytesPerSecond;
  impl_->options.min_speed_duration = durationSeconds;
  return SUCCESSED;
}

Result Downloader::setNetworkConnectionTimeout(int milliseconds) {
  // 0 or less stores 3000 ms.
  impl_->options.network_conn_timeout = milliseconds <= 0 ? kDefaultConnectionTimeoutMs : milliseconds;
  return SUCCESSED;
}

Result Downloader::setFetchFileInfoRetryTimes(int times) {
  // 0 or less stores 1.
  impl_->options.fetch_file_info_retry_times = times <= 0 ? 1 : times;
  return SUCCESSED;
}

Result Downloader::setFetchFileInfoHeadMethod(bool head) {
  impl_->options.fetch_file_info_head_method = head;
  return SUCCESSED;
}

Result Downloader::setContentMd5Enabled(bool enabled) {
  impl_->options.content_md5_enabled = enabled;
  return SUCCESSED;
}

Result Downloader::setRedirectedUrlCheckEnabled(bool enabled) {
  impl_->options.redirected_url_check_enabled = enabled;
  return SUCCESSED;
}

Result Downloader::setTmpFileExpiredTime(int seconds) {
  impl_->options.tmp_file_expired_time = seconds;
  return SUCCESSED;
}

// An unknown policy returns INVALID_SLICE_POLICY before anything is stored, keeping the previous
// policy and value. E.g. (FIXED_SIZE, 0) stores 10485760, (FIXED_COUNT, -3) stores 1, and AUTO
// ignores value and stores 0.
Result Downloader::setSlicePolicy(SlicePolicy policy, int64 value) {
  switch (policy) {
    case FIXED_SIZE:
      impl_->options.slice_policy_value = value <= 0 ? kDefaultSliceSize : value;
      break;
    case FIXED_COUNT:
      impl_->options.slice_policy_value = value <= 0 ? 1 : value;
      break;
    case AUTO:
      impl_->options.slice_policy_value = 0;
      break;
    default:
      return INVALID_SLICE_POLICY;
  }
  impl_->options.slice_policy = policy;
  return SUCCESSED;
}

Result Downloader::setHashVerifyPolicy(HashVerifyPolicy policy, HashType type, const std::string& value) {
  if (running()) return ALREADY_DOWNLOADING;
  impl_->options.hash_verify_policy = policy;
  impl_->options.hash_type = type;
  impl_->options.hash_value = value;
  return SUCCESSED;
}

Result Downloader::setHttpHeaders(const std::multimap<std::string, std::string>& headers) {
  impl_->options.http_headers = headers;
  return SUCCESSED;
}

Result Downloader::setProxy(const std::string& proxy) {
  impl_->options.proxy = proxy;
  return SUCCESSED;
}

Result Downloader::setStopEvent(Event* stopEvent) {
  impl_->options.caller_stop_event = stopEvent;
  return SUCCESSED;
}

Result Downloader::setUncompletedSliceSavePolicy(UncompletedSliceSavePolicy policy) {
  impl_->options.uncompleted_slice_save_policy = policy;
  return SUCCESSED;
}

Result Downloader::setCaBundle(const std::string& path) {
  impl_->options.ca_bundle = path;
  return SUCCESSED;
}

// E.g. {0, 5000, -1, -5, -7} becomes {10000, 5000, 1048576, 536870912, -1}, while a margin or
// limit of 0 is kept as 0.
Result Downloader::setLimits(const Limits& limits) {
  if (running()) return ALREADY_DOWNLOADING;
  const Limits defaults;
  Limits& stored = impl_->options.limits;
  stored.index_write_interval_ms =
      limits.index_write_interval_ms > 0 ? limits.index_write_interval_ms : defaults.index_write_interval_ms;
  stored.stall_timeout_ms = limits.stall_timeout_ms > 0 ? limits.stall_timeout_ms : defaults.stall_timeout_ms;
  stored.min_split_bytes = limits.min_split_bytes > 0 ? limits.min_split_bytes : defaults.min_split_bytes;
  stored.unknown_size_free_margin = limits.unknown_size_free_margin >= 0 ? limits.unknown_size_free_margin
                                                                         : defaults.unknown_size_free_margin;
  stored.unknown_size_limit = limits.unknown_size_limit >= 0 ? limits.unknown_size_limit : -1;
  return SUCCESSED;
}

void Downloader::setVerboseOutput(std::function<void(const std::string&)> verboseFunctor) {
  impl_->options.verbose_functor = std::move(verboseFunctor);
}

// The getters read the normalized stored values without a lock, e.g. threadNum() is 1 after
// setThreadNum(0).
int Downloader::threadNum() const { return impl_->options.thread_num; }
int Downloader::diskCacheSize() const { return impl_->options.disk_cache_size; }
int Downloader::maxDownloadSpeed() const { return impl_->options.max_speed; }
int Downloader::minDownloadSpeed() const { return impl_->options.min_speed; }
int Downloader::minDownloadSpeedDuration() const { return impl_->options.min_speed_duration; }
int Downloader::networkConnectionTimeout() const { return impl_->options.network_conn_timeout; }
int Downloader::fetchFileInfoRetryTimes() const { return impl_->options.fetch_file_info_retry_times; }
bool Downloader::fetchFileInfoHeadMethod() const { return impl_->options.fetch_file_info_head_method; }
bool Downloader::contentMd5Enabled() const { return impl_->options.content_md5_enabled; }
bool Downloader::redirectedUrlCheckEnabled() const { return impl_->options.redirected_url_check_enabled; }
int Downloader::tmpFileExpiredTime() const { return impl_->options.tmp_file_expired_time; }

void Downloader::slicePolicy(SlicePolicy& policy, int64& value) const {
  policy = impl_->options.slice_policy;
  value = impl_->options.slice_policy_value;
}

void Downloader::hashVerifyPolicy(HashVerifyPolicy& policy, HashType& type, std::string& value) const {
  policy = impl_->options.hash_verify_policy;
  type = impl_->options.hash_type;
  value = impl_->options.hash_value;
}

std::multimap<std::string, std::string> Downloader::httpHeaders() const { return impl_->options.http_headers; }
std::string Downloader::proxy() const { return impl_->options.proxy; }
Event* Downloader::stopEvent() const { return impl_->options.caller_stop_event; }
UncompletedSliceSavePolicy Downloader::uncompletedSliceSavePolicy() const {
  return impl_->options.uncompleted_slice_save_policy;
}
std::string Downloader::caBundle() const { return impl_->options.ca_bundle; }
Limits Downloader::limits() const { return impl_->options.limits; }

}  // namespace segdl
