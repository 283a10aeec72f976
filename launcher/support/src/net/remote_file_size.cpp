#include "support/net/remote_file_size.h"

#include <curl/curl.h>

#include "support/net/curl_handles.h"
#include "support/net/curl_tls.h"

namespace GAMELAUNCHER {

double GetRemoteFileSize(const char* url) {
  CurlEasy curl(curl_easy_init());
  if (!curl || !url) return -1;
  curl_easy_setopt(curl.get(), CURLOPT_URL, url);
  curl_easy_setopt(curl.get(), CURLOPT_NOBODY, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, DiscardBody);
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L);
  if (ApplyTransferPolicy(curl.get()) != CURLE_OK) return -1;
  curl_easy_perform(curl.get());
  curl_off_t length = -1;
  if (curl_easy_getinfo(curl.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) return 0;
  return static_cast<double>(length);
}

}  // namespace GAMELAUNCHER
