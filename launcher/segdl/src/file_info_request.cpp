/*
 * Fetches the remote file's information with one reusable easy handle driven on its own multi
 * handle. fetch() resets and configures the easy handle for each attempt, and Perform() runs it
 * through a poll loop that checks for a stop and for silence. The header callback feeds each line
 * to ReadFileInfoHeader straight into the caller's FileInfo, and both callbacks stamp the time of
 * the last data received. wake() may be called from another thread to cut a poll short.
 */
#include "file_info_request.h"

#include <algorithm>
#include <chrono>

#include "curl_option.h"
#include "support/net/curl_tls.h"
#include "support/text/text_conversion.h"
#include "verbose.h"

namespace segdl {
namespace {

using Clock = std::chrono::steady_clock;

// How often a running request looks at the caller's stop event, which cannot wake it.
constexpr int kStopCheckMs = 100;

// What the callbacks of one attempt fill in.
struct Transfer {
  FileInfo* info;
  // Starts at construction, so silence is measured from the start of the attempt until the first
  // data arrives.
  Clock::time_point lastReceived = Clock::now();
};

size_t WriteHeaderCallback(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t length = size * count;
  transfer->lastReceived = Clock::now();
  // Headers go straight into the caller's FileInfo, so even a failed attempt may leave partial
  // values there.
  ReadFileInfoHeader(std::string_view(data, length), *transfer->info);
  return length;
}

size_t WriteBodyCallback(char*, size_t size, size_t count, void* user) {
  static_cast<Transfer*>(user)->lastReceived = Clock::now();
  // The body is dropped but its full length is returned, because libcurl treats a shorter return
  // as a write error.
  return size * count;
}

// Drives one attempt to its end, a stop, or a silence past the stall limit.
CURLcode Perform(CURLM* multi, CURL* curl, Options* options, Transfer& transfer) {
  const VerboseFunctor& log = options->verbose_functor;
  // A failed curl_multi_init in the constructor leaves no multi handle, and every attempt then
  // fails here.
  if (!multi) return CURLE_OUT_OF_MEMORY;
  if (curl_multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;
  const int stallMs = options->limits.stall_timeout_ms;
  CURLcode result = CURLE_OK;
  // Loops until libcurl reports no running transfer; the result is the one carried in the DONE
  // message for this easy handle.
  for (int running = 1; running > 0;) {
    if (options->stopRequested()) {
      EmitVerbose(log, "File information request stopped.\n");
      result = CURLE_ABORTED_BY_CALLBACK;
      break;
    }
    // Body data refreshes the stamp too, so a GET that keeps streaming is never taken as stalled.
    if (Clock::now() - transfer.lastReceived > std::chrono::milliseconds(stallMs)) {
      EmitVerbose(log, "File information request received nothing for %d ms.\n", stallMs);
      result = CURLE_OPERATION_TIMEDOUT;
      break;
    }
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == curl) result = message->data.result;
    }
    // The poll lasts at most kStopCheckMs, or the stall limit when that is shorter, and wake() can
    // end it sooner.
    if (running > 0) curl_multi_poll(multi, nullptr, 0, std::min(kStopCheckMs, stallMs), nullptr);
  }
  // The handle always leaves the multi handle, so the next attempt can add it again.
  curl_multi_remove_handle(multi, curl);
  return result;
}

}  // namespace

FileInfoRequest::FileInfoRequest(Options* options) : options_(options), multi_(curl_multi_init()) {}

void FileInfoRequest::wake() {
  if (multi_) curl_multi_wakeup(multi_.get());
}

bool FileInfoRequest::fetch(const std::string& url, FileInfo& info) {
  const VerboseFunctor& log = options_->verbose_functor;
  // The easy handle is made once and kept; each attempt resets it below, so no option from an
  // earlier attempt carries over.
  if (!easy_) easy_.reset(curl_easy_init());
  CURL* curl = easy_.get();
  if (!curl) {
    EmitVerbose(log, "curl_easy_init failed.\n");
    return false;
  }
  curl_easy_reset(curl);
  // transfer lives on this stack frame and is only used during Perform() below, which ends before
  // fetch() returns.
  Transfer transfer{&info};
  SEGDL_SET_OPTION(log, curl, CURLOPT_VERBOSE, 0L,
                   "curl_easy_setopt(curl, CURLOPT_VERBOSE, 0L) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl, CURLOPT_NOSIGNAL, 1L,
                   "curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl, CURLOPT_URL, url.c_str(),
                   "curl_easy_setopt(curl, CURLOPT_URL, url.c_str()) failed, return: %ld.\n");
  if (options_->fetch_file_info_head_method) {
    SEGDL_SET_OPTION(log, curl, CURLOPT_NOBODY, 1L,
                     "curl_easy_setopt(curl, CURLOPT_NOBODY, 1L) failed, return: %ld.\n");
  } else {
    SEGDL_SET_OPTION(log, curl, CURLOPT_NOBODY, 0L,
                     "curl_easy_setopt(curl, CURLOPT_NOBODY, 0L) failed, return: %ld.\n");
  }
  SEGDL_SET_OPTION(log, curl, CURLOPT_FOLLOWLOCATION, 1L,
                   "curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(options_->network_conn_timeout),
                   "curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options_->network_conn_timeout) failed, return: "
                   "%ld.\n");
  SEGDL_SET_OPTION(log, curl, CURLOPT_WRITEFUNCTION, WriteBodyCallback,
                   "curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, __WriteBodyCallback) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl, CURLOPT_WRITEDATA, static_cast<void*>(&transfer),
                   "curl_easy_setopt(curl, CURLOPT_WRITEDATA, (void*)&transfer) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl, CURLOPT_HEADERFUNCTION, WriteHeaderCallback,
                   "curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, __WriteHeaderCallback) failed, return: %ld.\n");
  SEGDL_SET_OPTION(log, curl, CURLOPT_HEADERDATA, static_cast<void*>(&transfer),
                   "curl_easy_setopt(curl, CURLOPT_HEADERDATA, (void*)&fileInfo) failed, return: %ld.\n");
  if (!options_->proxy.empty()) {
    SEGDL_SET_OPTION(log, curl, CURLOPT_PROXY, options_->proxy.c_str(),
                     "curl_easy_setopt(curl, CURLOPT_PROXY, options_->proxy.c_str()) failed, return: %ld.\n");
  }
  // The header list must stay alive for the whole transfer, since libcurl reads it only while
  // performing; it lives until fetch() returns.
  GAMELAUNCHER::CurlHeaderList headerChunk;
  if (!options_->http_headers.empty()) {
    for (const auto& [name, value] : options_->http_headers)
      GAMELAUNCHER::AppendHeaderLine(headerChunk, name + ": " + value);
    SEGDL_SET_OPTION(log, curl, CURLOPT_HTTPHEADER, headerChunk.get(),
                     "curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headerChunk) failed, return: %ld.\n");
  }
  // The same checks as every transfer of the launcher: verified peers, http and https only.
  if (CURLcode policy = GAMELAUNCHER::ApplyTransferPolicy(curl, GAMELAUNCHER::Utf8ToWide(options_->ca_bundle));
      policy != CURLE_OK) {
    EmitVerbose(log, "Transfer policy failed, CURLcode: %ld(%s).\n", static_cast<long>(policy),
                curl_easy_strerror(policy));
    return false;
  }
  // Any failure of the attempt, a stop or a stall included, makes fetch() return false; the caller
  // decides on retries.
  const CURLcode performed = Perform(multi_.get(), curl, options_, transfer);
  if (performed != CURLE_OK) {
    EmitVerbose(log, "curl_easy_perform failed, CURLcode: %ld(%s).\n", static_cast<long>(performed),
                curl_easy_strerror(performed));
    return false;
  }
  char* effectiveUrl = nullptr;
  if (curl_easy_getinfo(curl, CURLINFO_EFFECTIVE_URL, &effectiveUrl) == CURLE_OK && effectiveUrl) {
    // The URL after all redirects, which the slices then download from.
    info.redirect_url = effectiveUrl;
  }
  long responseCode = 0;
  const CURLcode got = curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &responseCode);
  if (got != CURLE_OK) {
    EmitVerbose(log, "Get CURLINFO_RESPONSE_CODE failed, CURLcode: %ld(%s).\n", static_cast<long>(got),
                curl_easy_strerror(got));
    return false;
  }
  // Only status 200 or 350 counts as success; any other code makes the attempt fail.
  if (responseCode == 200 || responseCode == 350) return true;
  EmitVerbose(log, "HTTP response code error, code: %ld.\n", responseCode);
  return false;
}

}  // namespace segdl
