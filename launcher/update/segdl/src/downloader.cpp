/*
 * Front of the segmented downloader. It keeps one Options block that every setter writes into, and
 * it hands that block to a new EntryHandler on each start; the EntryHandler runs the transfer on
 * its own task. start checks the request first and answers a refused one through an async task
 * that calls the result functor, so the caller gets a future and a callback either way. While a
 * task runs, several setters refuse with ALREADY_DOWNLOADING. stop, pause, resume and the queries
 * go to the current handler, or give STOPPED, -1 or an empty future when there is none.
 */
#include "segdl/downloader.h"

#include <curl/curl.h>

#include <mutex>

#include "entry_handler.h"
#include "file_utils.h"
#include "options.h"

namespace segdl {
namespace {

// Upper bound for setThreadNum: 101 and above is refused rather than clamped.
constexpr int kMaxThreadNum = 100;
// Slice size used by FIXED_SIZE when the value given is zero or negative: 10485760 bytes, 10 MiB.
constexpr int64 kDefaultSliceSize = 10485760;
// Used when setNetworkConnectionTimeout is given zero or less.
constexpr int kDefaultConnectionTimeoutMs = 3000;

// Strips leading and trailing spaces only, not tabs or line breaks: "  a b " gives "a b", and a
// text of spaces alone gives an empty string.
std::string TrimBlanks(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

// call_once runs curl's global setup once per process, however many threads call this;
// GlobalUnInit has no such guard.
void Downloader::GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
}

void Downloader::GlobalUnInit() { curl_global_cleanup(); }

// Options lives on the heap for the downloader's whole life; each entry handler gets a raw pointer
// to it.
Downloader::Downloader() : options_(new Options) {}

Downloader::~Downloader() {
  // The handler goes first: its destructor waits for the running task, which still reads the
  // options, so they may be deleted only after it.
  options_->entry_handler.reset();
  delete options_;
}

// A handler whose state is already STOPPED counts as not running, even while its task is still
// winding down.
bool Downloader::running() const {
  return options_->entry_handler && options_->entry_handler->state() != STOPPED;
}

std::shared_future<Result> Downloader::start(const std::string& url, const std::string& targetFilePath,
                                             std::function<void(Result)> resultFunctor,
                                             std::function<void(int64, int64)> progressFunctor,
                                             std::function<void(int64)> realtimeSpeedFunctor) {
  // SUCCESSED here means no refusal; the checks run in order (already running, empty URL, target
  // path that cannot be normalized) and the first one that matches decides.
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
    // A refusal also arrives on another thread: the result functor runs on the async task, not on
    // the caller's thread, as a real result would.
    return std::async(std::launch::async, [refusal, resultFunctor] {
             if (resultFunctor) resultFunctor(refusal);
             return refusal;
           }).share();
  }
  // The previous task may still be ending (a stopped run reports STOPPED at once): let it finish
  // before its options change under it.
  options_->entry_handler.reset();
  // The options are rewritten only after the old handler is gone, so no task reads them while they
  // change.
  options_->url = TrimBlanks(url);
  options_->target_file_path = absolutePath;
  options_->result_functor = std::move(resultFunctor);
  options_->progress_functor = std::move(progressFunctor);
  options_->realtime_speed_functor = std::move(realtimeSpeedFunctor);
  // Each start makes a new handler; the previous one has finished by now because its reset waited
  // for its task.
  options_->entry_handler = std::make_shared<EntryHandler>();
  return options_->entry_handler->start(options_);
}

void Downloader::stop() {
  if (options_->entry_handler) options_->entry_handler->stop();
}

void Downloader::pause() {
  if (options_->entry_handler) options_->entry_handler->pause();
}

void Downloader::resume() {
  if (options_->entry_handler) options_->entry_handler->resume();
}

DownloadState Downloader::state() const {
  return options_->entry_handler ? options_->entry_handler->state() : STOPPED;
}

std::shared_future<Result> Downloader::futureResult() {
  return options_->entry_handler ? options_->entry_handler->futureResult() : std::shared_future<Result>();
}

int64 Downloader::originFileSize() const {
  return options_->entry_handler ? options_->entry_handler->originFileSize() : -1;
}

std::string Downloader::url() const { return options_->url; }

std::string Downloader::targetFilePath() const { return options_->target_file_path; }

// 0 or -5 becomes 1 and 100 is kept; 101 returns INVALID_THREAD_NUM and leaves the previous value
// in place.
Result Downloader::setThreadNum(int threadNum) {
  if (running()) return ALREADY_DOWNLOADING;
  if (threadNum > kMaxThreadNum) return INVALID_THREAD_NUM;
  options_->thread_num = threadNum <= 0 ? 1 : threadNum;
  return SUCCESSED;
}

Result Downloader::setDiskCacheSize(int bytes) {
  if (running()) return ALREADY_DOWNLOADING;
  options_->disk_cache_size = bytes < 0 ? 0 : bytes;
  return SUCCESSED;
}

Result Downloader::setMaxDownloadSpeed(int bytesPerSecond) {
  if (running()) return ALREADY_DOWNLOADING;
  // Zero or less becomes -1, which the entry handler's ShareOf keeps as "no limit" instead of
  // dividing it among slices.
  options_->max_speed = bytesPerSecond <= 0 ? -1 : bytesPerSecond;
  return SUCCESSED;
}

Result Downloader::setMinDownloadSpeed(int bytesPerSecond, int durationSeconds) {
  if (running()) return ALREADY_DOWNLOADING;
  options_->min_speed = bytesPerSecond <= 0 ? -1 : bytesPerSecond;
  options_->min_speed_duration = durationSeconds;
  return SUCCESSED;
}

Result Downloader::setNetworkConnectionTimeout(int milliseconds) {
  options_->network_conn_timeout = milliseconds <= 0 ? kDefaultConnectionTimeoutMs : milliseconds;
  return SUCCESSED;
}

// Zero or less becomes 1; the entry handler makes this many attempts after the first, so at least
// two requests are tried.
Result Downloader::setFetchFileInfoRetryTimes(int times) {
  options_->fetch_file_info_retry_times = times <= 0 ? 1 : times;
  return SUCCESSED;
}

Result Downloader::setFetchFileInfoHeadMethod(bool head) {
  options_->fetch_file_info_head_method = head;
  return SUCCESSED;
}

Result Downloader::setContentMd5Enabled(bool enabled) {
  options_->content_md5_enabled = enabled;
  return SUCCESSED;
}

Result Downloader::setRedirectedUrlCheckEnabled(bool enabled) {
  options_->redirected_url_check_enabled = enabled;
  return SUCCESSED;
}

Result Downloader::setTmpFileExpiredTime(int seconds) {
  options_->tmp_file_expired_time = seconds;
  return SUCCESSED;
}

// FIXED_SIZE takes a byte size, FIXED_COUNT a slice count of at least 1, and AUTO stores 0. An
// unknown policy returns INVALID_SLICE_POLICY with both old values kept, because the policy is
// written only after the switch.
Result Downloader::setSlicePolicy(SlicePolicy policy, int64 value) {
  switch (policy) {
    case FIXED_SIZE:
      options_->slice_policy_value = value <= 0 ? kDefaultSliceSize : value;
      break;
    case FIXED_COUNT:
      options_->slice_policy_value = value <= 0 ? 1 : value;
      break;
    case AUTO:
      options_->slice_policy_value = 0;
      break;
    default:
      return INVALID_SLICE_POLICY;
  }
  options_->slice_policy = policy;
  return SUCCESSED;
}

Result Downloader::setHashVerifyPolicy(HashVerifyPolicy policy, HashType type, const std::string& value) {
  if (running()) return ALREADY_DOWNLOADING;
  options_->hash_verify_policy = policy;
  options_->hash_type = type;
  options_->hash_value = value;
  return SUCCESSED;
}

Result Downloader::setHttpHeaders(const std::multimap<std::string, std::string>& headers) {
  options_->http_headers = headers;
  return SUCCESSED;
}

Result Downloader::setProxy(const std::string& proxy) {
  options_->proxy = proxy;
  return SUCCESSED;
}

// Stored as a raw pointer and never deleted here; after the transfer the entry handler reads it to
// report CANCELED, so it must stay valid while a task may run.
Result Downloader::setStopEvent(Event* stopEvent) {
  options_->caller_stop_event = stopEvent;
  return SUCCESSED;
}

Result Downloader::setUncompletedSliceSavePolicy(UncompletedSliceSavePolicy policy) {
  options_->uncompleted_slice_save_policy = policy;
  return SUCCESSED;
}

// Milliseconds between the transfer loop's flushes of the slice caches and its index writes.
Result Downloader::setIndexWriteInterval(int milliseconds) {
  if (running()) return ALREADY_DOWNLOADING;
  options_->index_write_interval_ms = milliseconds;
  return SUCCESSED;
}

void Downloader::setVerboseOutput(std::function<void(const std::string&)> verboseFunctor) {
  options_->verbose_functor = std::move(verboseFunctor);
}

int Downloader::threadNum() const { return options_->thread_num; }
int Downloader::diskCacheSize() const { return options_->disk_cache_size; }
int Downloader::maxDownloadSpeed() const { return options_->max_speed; }
int Downloader::minDownloadSpeed() const { return options_->min_speed; }
int Downloader::minDownloadSpeedDuration() const { return options_->min_speed_duration; }
int Downloader::networkConnectionTimeout() const { return options_->network_conn_timeout; }
int Downloader::fetchFileInfoRetryTimes() const { return options_->fetch_file_info_retry_times; }
bool Downloader::fetchFileInfoHeadMethod() const { return options_->fetch_file_info_head_method; }
bool Downloader::contentMd5Enabled() const { return options_->content_md5_enabled; }
bool Downloader::redirectedUrlCheckEnabled() const { return options_->redirected_url_check_enabled; }
int Downloader::tmpFileExpiredTime() const { return options_->tmp_file_expired_time; }

void Downloader::slicePolicy(SlicePolicy& policy, int64& value) const {
  policy = options_->slice_policy;
  value = options_->slice_policy_value;
}

void Downloader::hashVerifyPolicy(HashVerifyPolicy& policy, HashType& type, std::string& value) const {
  policy = options_->hash_verify_policy;
  type = options_->hash_type;
  value = options_->hash_value;
}

std::multimap<std::string, std::string> Downloader::httpHeaders() const { return options_->http_headers; }
std::string Downloader::proxy() const { return options_->proxy; }
Event* Downloader::stopEvent() const { return options_->caller_stop_event; }
UncompletedSliceSavePolicy Downloader::uncompletedSliceSavePolicy() const {
  return options_->uncompleted_slice_save_policy;
}

}  // namespace segdl
