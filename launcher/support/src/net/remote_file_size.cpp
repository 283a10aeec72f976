/*
 * Asks a server for a file's size without fetching the body, following redirects and failing on
 * HTTP error statuses. The result is -1 when the handle, URL, policy or transfer fails or the
 * cancel flag stops the request, and 0 when the length cannot be read. Otherwise it is libcurl's
 * reported length, which is itself -1 when the server sends none.
 */
#include "support/net/remote_file_size.h"

#include <curl/curl.h>

#include "support/net/curl_handles.h"
#include "support/net/curl_tls.h"

namespace GAMELAUNCHER {
namespace {

// libcurl asks this at least once a second while the request runs; non-zero ends it.
int StopWhenCancelled(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

}  // namespace

double GetRemoteFileSize(const char* url, const std::atomic<bool>* cancel, const RemoteFileSizeLimits& limits) {
  CurlEasy curl(curl_easy_init());
  if (!curl || !url) return -1;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url);
  curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, DiscardBody);
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  // An error page's length is not the file's.
  curl_easy_setopt(curl.get(), CURLOPT_FAILONERROR, 1L);
  // No signals for timeouts, which libcurl needs when other threads run.
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT_MS, limits.timeoutMs);
  if (cancel) {
    // libcurl calls the progress function only with progress turned on.
    curl_easy_setopt(curl.get(), CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFOFUNCTION, StopWhenCancelled);
    curl_easy_setopt(curl.get(), CURLOPT_XFERINFODATA, cancel);
  }
  if (ApplyTransferPolicy(curl.get()) != CURLE_OK) return -1;
  if (curl_easy_perform(curl.get()) != CURLE_OK) return -1;
  curl_off_t length = -1;
  if (curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) return 0;
  return static_cast<double>(length);
}

}  // namespace GAMELAUNCHER
