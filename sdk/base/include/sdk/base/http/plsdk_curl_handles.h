// Owners of the libcurl handles the SDK uses: one deleter per handle kind.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

namespace PelmorSDKPC {

struct PLSDKCurlEasyCleanup {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct PLSDKCurlSlistCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
// Every easy handle that used a share handle must be gone before the share handle goes.
struct PLSDKCurlShareCleanup {
  void operator()(CURLSH* share) const { curl_share_cleanup(share); }
};

using PLSDKCurlEasy = std::unique_ptr<CURL, PLSDKCurlEasyCleanup>;
using PLSDKCurlHeaderList = std::unique_ptr<curl_slist, PLSDKCurlSlistCleanup>;
using PLSDKCurlShare = std::unique_ptr<CURLSH, PLSDKCurlShareCleanup>;

// Appends one header line; false when libcurl could not take it (the list is kept).
bool appendCurlHeaderLine(PLSDKCurlHeaderList& list, const std::string& line);

// libcurl's text for the code, or "Unknown CURL error" when it has none.
std::string curlErrorText(CURLcode code);

}  // namespace PelmorSDKPC
