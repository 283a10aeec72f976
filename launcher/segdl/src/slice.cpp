#include "slice.h"

#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "curl_option.h"
#include "options.h"
#include "slice_manager.h"
#include "support/net/curl_tls.h"
#include "support/text/text_conversion.h"
#include "target_file.h"
#include "verbose.h"

namespace segdl {
namespace {

// Blocks of at most a megabyte: each is written in one call, and the more of them wait for the
// writer (up to the whole cache), the longer the disk may lag behind the network without holding
// the transfers up.
constexpr int64 kMaxCacheBlock = 1024 * 1024;
// libcurl's receive buffer without a speed limit. Several transfers keep the one thread that
// serves them busy, and the largest buffer spares it system calls. A lone transfer reads less at
// a time: libcurl waits for the socket again after a read that leaves its buffer unfilled, and
// with nothing else to do the thread then sleeps per read; on a busy machine each wake-up comes
// late (a buffer above the socket's first 128 KiB of room made one connection three times slower).
constexpr long kSharedReceiveBufferSize = 512 * 1024;
constexpr long kLoneReceiveBufferSize = 64 * 1024;

size_t SliceWriteBodyCallback(char* data, size_t size, size_t count, void* user) {
  auto* slice = static_cast<Slice*>(user);
  size_t bytes = size * count;
  if (!slice->acceptResponse()) return 0;
  return slice->appendData(data, static_cast<int64>(bytes)) ? bytes : 0;
}

size_t SliceWriteHeaderCallback(char* data, size_t size, size_t count, void* user) {
  static_cast<Slice*>(user)->noteHeaderLine(data, size * count);
  return size * count;
}

}  // namespace

Slice::Slice(int index, int64 begin, int64 end, int64 capacity, std::shared_ptr<SliceManager> manager)
    : index_(index),
      begin_(begin),
      end_(end),
      capacity_(capacity),
      held_(capacity),
      slice_manager_(std::move(manager)) {
  if (end_ != -1 && end_ - begin_ + 1 == capacity_) status_ = COMPLETED;
}

Slice::~Slice() {
  freeTransfer(nullptr);
  waitForWrites();
  releaseCache();
}

int64 Slice::room() const {
  if (end_ != -1) return size();
  const int64 fileSize = slice_manager_ ? slice_manager_->originFileSize() : -1;
  return (fileSize < 0 ? size_ceiling_ : fileSize) - begin_;
}

void Slice::releaseCache() {
  if (cache_) writer_->giveBack(std::move(cache_));
  cache_ = CacheBlock();
  cache_capacity_ = 0;
  cache_used_ = 0;
}

void Slice::freeTransfer(CURLM* multi) {
  if (!curl_) return;
  if (multi) {
    CURLMcode code = curl_multi_remove_handle(multi, curl_.get());
    if (code != CURLM_OK && code != CURLM_CALL_MULTI_PERFORM && slice_manager_) {
      EmitVerbose(slice_manager_->options()->verbose_functor, "curl_multi_remove_handle failed: %ld(%s).\n",
                  static_cast<long>(code), curl_multi_strerror(code));
    }
  }
  curl_.reset();
  header_chunk_.reset();
}

Result Slice::failStart(Result code) {
  curl_.reset();
  header_chunk_.reset();
  releaseCache();
  status_ = FAILED;
  return code;
}

Result Slice::start(CURLM* multi, int64 diskCacheSize, int64 maxSpeed) {
  if (!slice_manager_ || !slice_manager_->options()) return UNKNOWN_ERROR;
  Options* options = slice_manager_->options();
  const VerboseFunctor& log = options->verbose_functor;
  status_ = TRANSFERRING;
  held_ = capacity_.load();
  cache_capacity_ = std::clamp<int64>(diskCacheSize / 2, 0, kMaxCacheBlock);
  if (cache_capacity_ > 0) {
    writer_ = slice_manager_->blockWriter();
    if (writer_) cache_ = writer_->takeBlock(cache_capacity_);
    if (!cache_) releaseCache();
  }
  curl_.reset(curl_easy_init());
  if (!curl_) {
    EmitVerbose(log, "curl_easy_init failed.\n");
    releaseCache();
    status_ = FAILED;
    return INIT_CURL_FAILED;
  }
  request_offset_ = begin_ + capacity_;
  request_last_ = end_;
  // A server that never ends a body of unknown size must not fill the disk.
  if (end_ == -1 && slice_manager_->originFileSize() < 0) {
    size_ceiling_ = slice_manager_->unknownSizeCeiling(request_offset_);
  }
  ended_at_shortened_end_ = false;
  write_failed_ = false;
  response_checked_ = false;
  content_range_ = ContentRange();
  range_refused_ = false;
  last_received_ = Clock::now();
  CURL* curl = curl_.get();

  const std::string redirect_url = slice_manager_->redirectUrl();
  const std::string& url = options->url;
  SEGDL_SET_OPTION(log, curl, CURLOPT_VERBOSE, 0L,
                   "curl_easy_setopt(curl_, CURLOPT_VERBOSE, 0L) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl, CURLOPT_URL, (redirect_url.length() > 0 ? redirect_url.c_str() : url.c_str()),
                   "curl_easy_setopt(curl_, CURLOPT_URL, (redirect_url.length() > 0 ? redirect_url.c_str() : "
                   "url.c_str())) failed, return: %ld.\n");
  if (!options->proxy.empty()) {
    SEGDL_SET_OPTION(log, curl, CURLOPT_PROXY, options->proxy.c_str(),
                     "curl_easy_setopt(curl_, CURLOPT_PROXY, slice_manager_->options()->proxy.c_str()) failed, "
                     "return: %ld.\n");
  }
  SEGDL_SET_OPTION(log, curl, CURLOPT_NOSIGNAL, 1L,
                   "curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl, CURLOPT_FOLLOWLOCATION, 1L,
                   "curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 1L) failed, return: %ld.\n");
  if (options->min_speed == -1) {
    SEGDL_SET_OPTION(log, curl, CURLOPT_LOW_SPEED_LIMIT, 0L,
                     "curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 0L) failed, return: %ld.\n");
    SEGDL_SET_OPTION(log, curl, CURLOPT_LOW_SPEED_TIME, 0L,
                     "curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, 0L) failed, return: %ld.\n");
  } else {
    SEGDL_SET_OPTION(log, curl, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(options->min_speed),
                     "curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, slice_manager_->options()->min_speed) "
                     "failed, return: %ld.\n");
    SEGDL_SET_OPTION(log, curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options->min_speed_duration),
                     "curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, slice_manager_->options()->min_speed_duration) "
                     "failed, return: %ld.\n");
  }
  SEGDL_SET_OPTION(log, curl, CURLOPT_NOPROGRESS, 1L,
                   "curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 1L) failed, return: %ld.\n");
  if (maxSpeed > 0) {
    SEGDL_SET_OPTION(log, curl, CURLOPT_MAX_RECV_SPEED_LARGE, static_cast<curl_off_t>(maxSpeed),
                     "curl_easy_setopt(curl_, CURLOPT_MAX_RECV_SPEED_LARGE, (curl_off_t)max_speed) failed, return: "
                     "%ld.\n");
    // libcurl reads up to a hundred buffers per turn before it checks the limit; small buffers keep
    // such a burst near a tenth of a second, so the limit holds on fast links too.
    SEGDL_SET_OPTION(log, curl, CURLOPT_BUFFERSIZE, static_cast<long>(std::clamp<int64>(maxSpeed / 1000, 1024, 16384)),
                     "curl_easy_setopt(curl_, CURLOPT_BUFFERSIZE, buffer_size) failed, return: %ld.\n");
  } else {
    SEGDL_SET_OPTION(log, curl, CURLOPT_BUFFERSIZE,
                     options->thread_num > 1 ? kSharedReceiveBufferSize : kLoneReceiveBufferSize,
                     "curl_easy_setopt(curl_, CURLOPT_BUFFERSIZE, buffer_size) failed, return: %ld.\n");
  }
  SEGDL_SET_OPTION(log, curl, CURLOPT_FORBID_REUSE, 0L,
                   "curl_easy_setopt(curl_, CURLOPT_FORBID_REUSE, 0L) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl, CURLOPT_WRITEFUNCTION, SliceWriteBodyCallback,
                   "curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, __SliceWriteBodyCallback) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl, CURLOPT_WRITEDATA, this,
                   "curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl, CURLOPT_HEADERFUNCTION, SliceWriteHeaderCallback,
                   "curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, SliceWriteHeaderCallback) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl, CURLOPT_HEADERDATA, this,
                   "curl_easy_setopt(curl_, CURLOPT_HEADERDATA, this) failed, return: %ld.\n");
  if (!options->http_headers.empty()) {
    for (const auto& [name, value] : options->http_headers)
      GAMELAUNCHER::AppendHeaderLine(header_chunk_, name + ": " + value);
    SEGDL_SET_OPTION(log, curl, CURLOPT_HTTPHEADER, header_chunk_.get(),
                     "curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, header_chunk_) failed, return: %ld.\n");
  }
  // A download that lands in the game folder must come from the named host, over http or https.
  if (CURLcode code = GAMELAUNCHER::ApplyTransferPolicy(curl, GAMELAUNCHER::Utf8ToWide(options->ca_bundle));
      code != CURLE_OK) {
    EmitVerbose(log, "Slice<%d> transfer policy failed: %ld(%s).\n", index_, static_cast<long>(code),
                curl_easy_strerror(code));
    return failStart(SET_CURL_OPTION_FAILED);
  }

  if (end_ == -1) {
    CURLcode code = curl_easy_setopt(curl, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(request_offset_));
    EmitVerbose(log, "Slice<%d>, Range: %lld-INFINITE.\n", index_, static_cast<long long>(request_offset_));
    if (code != CURLE_OK) {
      EmitVerbose(log, "CURLOPT_RESUME_FROM_LARGE failed: %ld(%s).\n", static_cast<long>(code),
                  curl_easy_strerror(code));
      return failStart(SET_CURL_OPTION_FAILED);
    }
  } else {
    char range[64] = {};
    snprintf(range, sizeof range, "%lld-%lld", static_cast<long long>(request_offset_), static_cast<long long>(end_));
    if (range[0] != '\0') {
      CURLcode code = curl_easy_setopt(curl, CURLOPT_RANGE, range);
      EmitVerbose(log, "Slice<%d>, Range: %s.\n", index_, range);
      if (code != CURLE_OK) {
        EmitVerbose(log, "CURLOPT_RANGE failed: %ld(%s).\n", static_cast<long>(code), curl_easy_strerror(code));
        return failStart(SET_CURL_OPTION_FAILED);
      }
    }
  }
  CURLMcode added = curl_multi_add_handle(multi, curl);
  if (added != CURLM_OK) {
    EmitVerbose(log, "curl_multi_add_handle failed: %ld(%s).\n", static_cast<long>(added), curl_multi_strerror(added));
    return failStart(ADD_CURL_HANDLE_FAILED);
  }
  return SUCCESSED;
}

void Slice::noteHeaderLine(const char* line, size_t length) {
  last_received_ = Clock::now();
  const std::string text(line, length);
  if (text.compare(0, 5, "HTTP/") == 0) {
    content_range_ = ContentRange();
  } else if (strncasecmp(text.c_str(), "content-range:", 14) == 0) {
    long long first = -1;
    long long last = -1;
    long long total = -1;
    if (sscanf(text.c_str() + 14, " bytes %lld-%lld/%lld", &first, &last, &total) >= 2) {
      content_range_ = {first, last, total};
    }
  }
}

bool Slice::acceptResponse() {
  if (response_checked_ || !curl_) return true;
  response_checked_ = true;
  long code = 0;
  curl_easy_getinfo(curl_.get(), CURLINFO_RESPONSE_CODE, &code);
  curl_off_t length = -1;
  curl_easy_getinfo(curl_.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
  const VerboseFunctor& log = slice_manager_->options()->verbose_functor;
  const int64 fileSize = slice_manager_->originFileSize();
  const bool ranged = end_ != -1 || request_offset_ > 0;
  if (ranged && code == 200) {
    EmitVerbose(log, "Slice<%d> got the whole file instead of its range.\n", index_);
    range_refused_ = true;
    return false;
  }
  bool fits = false;
  if (!ranged) {
    fits = code == 200 && (length < 0 || fileSize < 0 || length == fileSize);
  } else if (code == 206) {
    // What the request asked for: the range may have been shortened since.
    const int64 lastByte = end_ != -1 ? request_last_ : room() < 0 ? -1 : begin_ + room() - 1;
    const ContentRange& range = content_range_;
    fits = range.first == request_offset_ && range.last >= range.first && (lastByte < 0 || range.last <= lastByte) &&
           (range.total < 0 || fileSize < 0 || range.total == fileSize) &&
           (length < 0 || length - 1 == range.last - range.first);
  }
  if (!fits) EmitVerbose(log, "Slice<%d> unexpected response: %ld.\n", index_, code);
  return fits;
}

bool Slice::stalled(Clock::time_point now, std::chrono::milliseconds limit) const {
  return status_ == TRANSFERRING && curl_ && now - last_received_ > limit;
}

int64 Slice::writeAt(const void* data, int64 size) {
  std::shared_ptr<TargetFile> file = slice_manager_ ? slice_manager_->targetFile() : nullptr;
  int64 written = file ? file->write(begin_ + capacity_, data, size) : 0;
  capacity_ += written;
  held_ += written;
  return written;
}

void Slice::blockWritten(int64 requested, int64 written) {
  if (write_failed_) return;
  capacity_ += written;
  if (written == requested) return;
  short_written_ = written;
  short_requested_ = requested;
  write_failed_ = true;
}

void Slice::waitForWrites() {
  if (writer_ && last_ticket_ != 0) writer_->waitFor(last_ticket_);
}

void Slice::handOverBlock() {
  if (cache_used_ == 0) return;
  const int64 bytes = cache_used_;
  last_ticket_ = writer_->submit(begin_ + held_ - bytes, std::move(cache_), bytes,
                                 [this, bytes](int64 written) { blockWritten(bytes, written); });
  cache_ = CacheBlock();
  cache_used_ = 0;
}

bool Slice::store(const void* data, int64 size) {
  if (cache_capacity_ == 0) return writeAt(data, size) == size;
  if (cache_capacity_ - cache_used_ < size) handOverBlock();
  if (!cache_ && size <= cache_capacity_) cache_ = writer_->takeBlock(cache_capacity_);
  if (cache_ && size <= cache_capacity_ - cache_used_) {
    memcpy(cache_.bytes.get() + cache_used_, data, static_cast<size_t>(size));
    cache_used_ += size;
    held_ += size;
    return true;
  }
  // Too big for a block, or no memory for one: written at once, behind the blocks before it.
  waitForWrites();
  if (write_failed_) return false;
  int64 written = writeAt(data, size);
  if (written == size) return true;
  short_written_ = written;
  short_requested_ = size;
  return false;
}

bool Slice::appendData(const void* data, int64 size) {
  // The log line is emitted after the lock is let go: the functor is the caller's code.
  bool overran = false;
  bool stored = false;
  int64 written = 0;
  int64 requested = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    last_received_ = Clock::now();
    if (!data || size <= 0) return true;
    if (write_failed_ || !slice_manager_ || !slice_manager_->targetFile()) return false;
    int64 kept = size;
    if (room() >= 0 && size > room() - held_) {
      overran = end_ == -1 || end_ >= request_last_;
      if (overran && slice_manager_->originFileSize() < 0) past_size_limit_ = true;
      // Otherwise the rest of the answer belongs to the slice that took over the range's tail.
      kept = room() - held_;
      if (!overran) ended_at_shortened_end_ = true;
    }
    if (!overran) {
      stored = kept == 0 || store(data, kept);
      written = short_written_;
      requested = short_requested_;
      if (stored) return kept == size;
    }
  }
  const VerboseFunctor& log = slice_manager_->options()->verbose_functor;
  if (past_size_limit_) {
    EmitVerbose(log, "Slice<%d> passed the %lld bytes a download of unknown size may hold.\n", index_,
                static_cast<long long>(size_ceiling_));
  } else if (overran) {
    EmitVerbose(log, "Slice<%d> got more bytes than its range holds.\n", index_);
  } else if (requested > written) {
    EmitVerbose(log, "Warning: only write a part of buffer to file: %lld/%lld.\n", static_cast<long long>(written),
                static_cast<long long>(requested));
  }
  return false;
}

bool Slice::flush() {
  int64 written = 0;
  int64 requested = 0;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    handOverBlock();
    waitForWrites();
    if (!write_failed_) return true;
    written = short_written_;
    requested = short_requested_;
  }
  // The bytes after a lost write are gone too: later bytes of this transfer would land before
  // their place, so the transfer must end.
  EmitVerbose(slice_manager_ ? slice_manager_->options()->verbose_functor : VerboseFunctor(),
              "Slice[%d] flush to disk failed: %lld/%lld.\n", index_, static_cast<long long>(written),
              static_cast<long long>(requested));
  return false;
}

bool Slice::isCompleted() const { return end_ != -1 && held_ == end_ - begin_ + 1; }

Result Slice::stop(CURLM* multi) {
  freeTransfer(multi);
  bool keep = true;
  // An open range that ended without error holds all the server sent: those bytes are the
  // download, not an interrupted part of it, whatever the policy.
  if (status_ == TRANSFERRING || status_ == FAILED) {
    UncompletedSliceSavePolicy policy =
        slice_manager_ ? slice_manager_->options()->uncompleted_slice_save_policy : DISCARD_ALL;
    keep = policy != DISCARD_ALL && !(policy == KEEP_UNLESS_FAILED && status_ == FAILED);
  }
  if (keep && isCompleted() && cache_capacity_ > 0) {
    // Nothing more is asked of this range: the writer takes its last block while the next slice
    // receives.
    std::lock_guard<std::mutex> lock(mutex_);
    handOverBlock();
    releaseCache();
    return SUCCESSED;
  }
  const bool flushed = !keep || flush();
  std::lock_guard<std::mutex> lock(mutex_);
  waitForWrites();
  if (!keep) capacity_ = 0;
  held_ = capacity_.load();
  releaseCache();
  return flushed ? SUCCESSED : FLUSH_TMP_FILE_FAILED;
}

}  // namespace segdl
