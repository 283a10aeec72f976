/*
 * Runs one byte range of the download as a libcurl easy handle on the caller's multi handle and
 * writes the body into the shared target file at begin_ + capacity_. start builds the request so
 * that it resumes after the capacity_ bytes already saved. The body callback first checks the
 * response once, then appendData batches bytes in a cache of at most one megabyte before writeAt
 * stores them. stop removes the handle and, following the uncompleted-slice policy, either flushes
 * the cache or forgets the range's bytes. One mutex guards the cache across appendData, flush and
 * stop.
 */
#include "slice.h"

#include <strings.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include "curl_option.h"
#include "slice_manager.h"
#include "target_file.h"
#include "verbose.h"

namespace segdl {
namespace {

// The share of the cache is the most a slice may hold; it writes at least every megabyte, since
// the write stalls every transfer of the run and a longer stall lets the sender's window close
// (a 10 MiB block per write made a single connection three times slower than 1 MiB blocks).
constexpr int64 kMaxCacheBlock = 1024 * 1024;

// Returning 0 makes libcurl end the transfer with a write error; this is how a rejected response
// or a failed disk write stops the slice.
size_t SliceWriteBodyCallback(char* data, size_t size, size_t count, void* user) {
  auto* slice = static_cast<Slice*>(user);
  size_t bytes = size * count;
  if (!slice->acceptResponse()) return 0;
  return slice->appendData(data, static_cast<int64>(bytes)) ? bytes : 0;
}

size_t SliceWriteHeaderCallback(char* data, size_t size, size_t count, void* user) {
  // Always reports the whole line as taken, so header handling never aborts a transfer.
  static_cast<Slice*>(user)->noteHeaderLine(data, size * count);
  return size * count;
}

bool IsHttp(CURL* curl) {
  char* scheme = nullptr;
  if (curl_easy_getinfo(curl, CURLINFO_SCHEME, &scheme) != CURLE_OK || !scheme) return false;
  return strcasecmp(scheme, "http") == 0 || strcasecmp(scheme, "https") == 0;
}

}  // namespace

Slice::Slice(int index, int64 begin, int64 end, int64 capacity, std::shared_ptr<SliceManager> manager)
    : index_(index), begin_(begin), end_(end), capacity_(capacity), slice_manager_(std::move(manager)) {
  // capacity_ counts the bytes of the range already held. For example, begin 0, end 99 and
  // capacity 100 leave nothing to fetch.
  if (end_ != -1 && end_ - begin_ + 1 == capacity_) status_ = COMPLETED;
}

Slice::~Slice() {
  freeTransfer(nullptr);
  freeCache();
}

void Slice::freeCache() {
  delete[] cache_buffer_;
  cache_buffer_ = nullptr;
  cache_capacity_ = 0;
  cached_bytes_ = 0;
}

// With a null multi handle the easy handle is only cleaned up, as the destructor does.
// CURLM_CALL_MULTI_PERFORM is not logged as a failure.
void Slice::freeTransfer(CURLM* multi) {
  if (!curl_) return;
  if (multi) {
    CURLMcode code = curl_multi_remove_handle(multi, curl_);
    if (code != CURLM_OK && code != CURLM_CALL_MULTI_PERFORM && slice_manager_) {
      EmitVerbose(slice_manager_->options()->verbose_functor, "curl_multi_remove_handle failed: %ld(%s).\n",
                  static_cast<long>(code), curl_multi_strerror(code));
    }
  }
  curl_slist_free_all(header_chunk_);
  header_chunk_ = nullptr;
  curl_easy_cleanup(curl_);
  curl_ = nullptr;
}

Result Slice::failStart(Result code) {
  // The handle was never added to the multi handle at this point, so no removal is needed before
  // cleanup.
  curl_easy_cleanup(curl_);
  curl_ = nullptr;
  curl_slist_free_all(header_chunk_);
  header_chunk_ = nullptr;
  freeCache();
  status_ = FAILED;
  return code;
}

Result Slice::start(CURLM* multi, int64 diskCacheSize, int64 maxSpeed) {
  if (!slice_manager_ || !slice_manager_->options()) return UNKNOWN_ERROR;
  Options* options = slice_manager_->options();
  const VerboseFunctor& log = options->verbose_functor;
  status_ = TRANSFERRING;
  // Negative sizes become 0 and larger ones 1 MiB. If the allocation fails, the slice writes every
  // chunk straight to the file.
  cache_capacity_ = std::clamp<int64>(diskCacheSize, 0, kMaxCacheBlock);
  if (cache_capacity_ > 0) {
    cache_buffer_ = new (std::nothrow) char[static_cast<size_t>(cache_capacity_)];
    if (!cache_buffer_) cache_capacity_ = 0;
  }
  curl_ = curl_easy_init();
  if (!curl_) {
    EmitVerbose(log, "curl_easy_init failed.\n");
    freeCache();
    status_ = FAILED;
    return INIT_CURL_FAILED;
  }
  // Resumes after the saved bytes: begin 1000 with capacity 250 asks from 1250. The per-transfer
  // flags are reset so a restarted slice judges its new response afresh.
  request_offset_ = begin_ + capacity_;
  write_failed_ = false;
  response_checked_ = false;
  content_range_start_ = -1;
  range_refused_ = false;

  // A redirect URL known to the manager takes the place of options->url.
  const std::string redirect_url = slice_manager_->redirectUrl();
  const std::string& url = options->url;
  SEGDL_SET_OPTION(log, curl_, CURLOPT_VERBOSE, 0L, "curl_easy_setopt(curl_, CURLOPT_VERBOSE, 0L) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl_, CURLOPT_URL, (redirect_url.length() > 0 ? redirect_url.c_str() : url.c_str()),
                   "curl_easy_setopt(curl_, CURLOPT_URL, (redirect_url.length() > 0 ? redirect_url.c_str() : "
                   "url.c_str())) failed, return: %ld.\n");
  if (!options->proxy.empty()) {
    SEGDL_SET_OPTION(log, curl_, CURLOPT_PROXY, options->proxy.c_str(),
                     "curl_easy_setopt(curl_, CURLOPT_PROXY, slice_manager_->options()->proxy.c_str()) failed, "
                     "return: %ld.\n");
  }
  SEGDL_SET_OPTION(log, curl_, CURLOPT_NOSIGNAL, 1L, "curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl_, CURLOPT_FOLLOWLOCATION, 1L,
                   "curl_easy_setopt(curl_, CURLOPT_FOLLOWLOCATION, 1L) failed, return: %ld.\n");
  // The peer is verified: a download that lands in the game folder must come from the named host.
  SEGDL_SET_OPTION(log, curl_, CURLOPT_SSL_VERIFYHOST, 2L,
                   "curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYHOST, 2L) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl_, CURLOPT_SSL_VERIFYPEER, 1L,
                   "curl_easy_setopt(curl_, CURLOPT_SSL_VERIFYPEER, 1L) failed, return: %ld.\n");
  // A min_speed of -1 turns libcurl's low-speed abort off, since a zero limit disables it.
  if (options->min_speed == -1) {
    SEGDL_SET_OPTION(log, curl_, CURLOPT_LOW_SPEED_LIMIT, 0L,
                     "curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 0L) failed, return: %ld.\n");
    SEGDL_SET_OPTION(log, curl_, CURLOPT_LOW_SPEED_TIME, 0L,
                     "curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, 0L) failed, return: %ld.\n");
  } else {
    SEGDL_SET_OPTION(log, curl_, CURLOPT_LOW_SPEED_LIMIT, static_cast<long>(options->min_speed),
                     "curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, slice_manager_->options()->min_speed) "
                     "failed, return: %ld.\n");
    SEGDL_SET_OPTION(log, curl_, CURLOPT_LOW_SPEED_TIME, static_cast<long>(options->min_speed_duration),
                     "curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, slice_manager_->options()->min_speed_duration) "
                     "failed, return: %ld.\n");
  }
  SEGDL_SET_OPTION(log, curl_, CURLOPT_NOPROGRESS, 1L, "curl_easy_setopt(curl_, CURLOPT_NOPROGRESS, 1L) failed, return: %ld.\n");
  // For example, maxSpeed 2,000,000 bytes/s gives 2000-byte buffers, and a hundred of them come to
  // 200,000 bytes, a tenth of a second. The buffer size stays between 1024 and 16384 bytes.
  if (maxSpeed > 0) {
    SEGDL_SET_OPTION(log, curl_, CURLOPT_MAX_RECV_SPEED_LARGE, static_cast<curl_off_t>(maxSpeed),
                     "curl_easy_setopt(curl_, CURLOPT_MAX_RECV_SPEED_LARGE, (curl_off_t)max_speed) failed, return: "
                     "%ld.\n");
    // libcurl reads up to a hundred buffers per turn before it checks the limit; small buffers keep
    // such a burst near a tenth of a second, so the limit holds on fast links too.
    SEGDL_SET_OPTION(log, curl_, CURLOPT_BUFFERSIZE, static_cast<long>(std::clamp<int64>(maxSpeed / 1000, 1024, 16384)),
                     "curl_easy_setopt(curl_, CURLOPT_BUFFERSIZE, buffer_size) failed, return: %ld.\n");
  }
  // Connections may be kept and reused by later transfers on the same multi handle.
  SEGDL_SET_OPTION(log, curl_, CURLOPT_FORBID_REUSE, 0L,
                   "curl_easy_setopt(curl_, CURLOPT_FORBID_REUSE, 0L) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl_, CURLOPT_WRITEFUNCTION, SliceWriteBodyCallback,
                   "curl_easy_setopt(curl_, CURLOPT_WRITEFUNCTION, __SliceWriteBodyCallback) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl_, CURLOPT_WRITEDATA, this, "curl_easy_setopt(curl_, CURLOPT_WRITEDATA, this) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl_, CURLOPT_HEADERFUNCTION, SliceWriteHeaderCallback,
                   "curl_easy_setopt(curl_, CURLOPT_HEADERFUNCTION, SliceWriteHeaderCallback) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl_, CURLOPT_HEADERDATA, this, "curl_easy_setopt(curl_, CURLOPT_HEADERDATA, this) failed, return: %ld.\n");
  if (!options->http_headers.empty()) {
    for (const auto& [name, value] : options->http_headers) {
      // Each pair becomes one "name: value" line. The list is freed together with the handle in
      // freeTransfer or failStart.
      header_chunk_ = curl_slist_append(header_chunk_, (name + ": " + value).c_str());
    }
    SEGDL_SET_OPTION(log, curl_, CURLOPT_HTTPHEADER, header_chunk_,
                     "curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, header_chunk_) failed, return: %ld.\n");
  }

  // An open end asks for everything from request_offset_. With offset 0 that is a plain request,
  // and acceptResponse then expects 200 rather than 206.
  if (end_ == -1) {
    CURLcode code = curl_easy_setopt(curl_, CURLOPT_RESUME_FROM_LARGE, static_cast<curl_off_t>(request_offset_));
    EmitVerbose(log, "Slice<%d>, Range: %lld-INFINITE.\n", index_, static_cast<long long>(request_offset_));
    if (code != CURLE_OK) {
      EmitVerbose(log, "CURLOPT_RESUME_FROM_LARGE failed: %ld(%s).\n", static_cast<long>(code), curl_easy_strerror(code));
      return failStart(SET_CURL_OPTION_FAILED);
    }
  } else {
    char range[64] = {};
    // A closed range is inclusive, e.g. "1250-1999" for end 1999.
    snprintf(range, sizeof range, "%lld-%lld", static_cast<long long>(request_offset_), static_cast<long long>(end_));
    if (range[0] != '\0') {
      CURLcode code = curl_easy_setopt(curl_, CURLOPT_RANGE, range);
      EmitVerbose(log, "Slice<%d>, Range: %s.\n", index_, range);
      if (code != CURLE_OK) {
        EmitVerbose(log, "CURLOPT_RANGE failed: %ld(%s).\n", static_cast<long>(code), curl_easy_strerror(code));
        return failStart(SET_CURL_OPTION_FAILED);
      }
    }
  }
  CURLMcode added = curl_multi_add_handle(multi, curl_);
  if (added != CURLM_OK) {
    EmitVerbose(log, "curl_multi_add_handle failed: %ld(%s).\n", static_cast<long>(added), curl_multi_strerror(added));
    return failStart(ADD_CURL_HANDLE_FAILED);
  }
  return SUCCESSED;
}

void Slice::noteHeaderLine(const char* line, size_t length) {
  std::string text(line, length);
  // Each status line starts a new response, and redirects bring several, so only the final
  // response's Content-Range start is kept.
  if (text.compare(0, 5, "HTTP/") == 0) {
    content_range_start_ = -1;
  } else if (strncasecmp(text.c_str(), "content-range:", 14) == 0) {
    long long first = -1;
    // From "Content-Range: bytes 1250-1999/5000" this stores 1250.
    if (sscanf(text.c_str() + 14, " bytes %lld-", &first) == 1) content_range_start_ = first;
  }
}

bool Slice::acceptResponse() {
  // Runs only on the first body chunk of a transfer. Non-HTTP schemes have no status to check.
  if (response_checked_ || !curl_) return true;
  response_checked_ = true;
  if (!IsHttp(curl_)) return true;
  long code = 0;
  curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &code);
  const VerboseFunctor& log = slice_manager_->options()->verbose_functor;
  // A slice counts as ranged when it asked for a closed range or a nonzero start. A ranged slice
  // needs a 206 whose Content-Range starts at request_offset_, so asking for 1250- and getting
  // bytes 0- is rejected.
  const bool ranged = end_ != -1 || request_offset_ > 0;
  if (!ranged && code == 200) return true;
  if (ranged && code == 206 && content_range_start_ == request_offset_) return true;
  if (ranged && code == 200) {
    EmitVerbose(log, "Slice<%d> got the whole file instead of its range.\n", index_);
    // A 200 to a ranged request carries the file from its start, which would land at this slice's
    // offset. The body is refused and range_refused_ is set for the caller to read.
    range_refused_ = true;
  } else {
    EmitVerbose(log, "Slice<%d> unexpected response: %ld.\n", index_, code);
  }
  return false;
}

int64 Slice::writeAt(const void* data, int64 size) {
  std::shared_ptr<TargetFile> file = slice_manager_ ? slice_manager_->targetFile() : nullptr;
  // Writes land at the first unsaved byte, and capacity_ grows by what was actually written, so a
  // short write leaves capacity_ at the true saved length.
  int64 written = file ? file->write(begin_ + capacity_, data, size) : 0;
  capacity_ += written;
  return written;
}

bool Slice::appendData(const void* data, int64 size) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!data || size <= 0) return true;
  // After a failed flush the slice refuses any further body, since the lost cached bytes would
  // leave a gap in the file.
  if (write_failed_ || !slice_manager_ || !slice_manager_->targetFile()) return false;
  if (!cache_buffer_) return writeAt(data, size) == size;
  // A chunk that fits is only copied. The disk sees it on a later overflow, flush or stop.
  if (cache_capacity_ - cached_bytes_ >= size) {
    memcpy(cache_buffer_ + cached_bytes_, data, static_cast<size_t>(size));
    cached_bytes_ += size;
    return true;
  }
  // exchange takes the pending count and empties it in one step. For example, with a 1 MiB cache
  // holding 900 KiB, a 200 KiB chunk first writes the 900 KiB, then becomes the cache's new
  // content; a chunk over 1 MiB goes straight to the file.
  int64 pending = cached_bytes_.exchange(0);
  if (writeAt(cache_buffer_, pending) < pending) return false;
  if (size > cache_capacity_) {
    int64 written = writeAt(data, size);
    if (written < size) {
      EmitVerbose(slice_manager_->options()->verbose_functor, "Warning: only write a part of buffer to file: %lld/%lld.\n",
                  static_cast<long long>(written), static_cast<long long>(size));
    }
    return written == size;
  }
  memcpy(cache_buffer_, data, static_cast<size_t>(size));
  cached_bytes_ = size;
  return true;
}

bool Slice::flush() {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!cache_buffer_) return true;
  // Writes the cache at the slice's current position. A short write marks this transfer as failed
  // for the rest of its run.
  int64 pending = cached_bytes_.exchange(0);
  if (pending <= 0) return true;
  int64 written = writeAt(cache_buffer_, pending);
  if (written == pending) return true;
  // The cached bytes are gone: later bytes of this transfer would land before their place.
  write_failed_ = true;
  EmitVerbose(slice_manager_ ? slice_manager_->options()->verbose_functor : VerboseFunctor(),
              "Slice[%d] flush to disk failed: %lld/%lld.\n", index_, static_cast<long long>(written),
              static_cast<long long>(pending));
  return false;
}

// Bytes still in the cache count as done, so a slice can be complete before its last flush. An
// open range (end -1) is never complete here.
bool Slice::isCompleted() const { return end_ != -1 && capacity_ + cached_bytes_ == end_ - begin_ + 1; }

Result Slice::stop(CURLM* multi) {
  // Removing the handle first means the multi handle no longer drives its callbacks while the
  // cache is flushed or freed.
  freeTransfer(multi);
  bool keep = true;
  // An open range that ended without error holds all the server sent: those bytes are the
  // download, not an interrupted part of it, whatever the policy.
  if (status_ == TRANSFERRING || status_ == FAILED) {
    UncompletedSliceSavePolicy policy =
        slice_manager_ ? slice_manager_->options()->uncompleted_slice_save_policy : DISCARD_ALL;
    // DISCARD_ALL drops any interrupted slice, and KEEP_UNLESS_FAILED drops only failed ones; any
    // other policy keeps the bytes.
    keep = policy != DISCARD_ALL && !(policy == KEEP_UNLESS_FAILED && status_ == FAILED);
  }
  bool flushed = true;
  if (keep) {
    flushed = flush();
  } else {
    // Forgetting the bytes makes the next start request the range again from begin_. The data
    // already in the file stays until it is overwritten.
    capacity_ = 0;
    cached_bytes_ = 0;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The lock keeps the buffer from being freed while a concurrent appendData or flush is using
    // it.
    freeCache();
  }
  // FLUSH_TMP_FILE_FAILED tells the caller that the kept bytes did not all reach the file.
  return flushed ? SUCCESSED : FLUSH_TMP_FILE_FAILED;
}

}  // namespace segdl
