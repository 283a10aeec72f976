/*
 * Helpers for libcurl header lists and error text.
 */
#include "sdk/base/http/plsdk_curl_handles.h"

namespace PelmorSDKPC {

bool appendCurlHeaderLine(PLSDKCurlHeaderList& list, const std::string& line) {
  curl_slist* extended = curl_slist_append(list.get(), line.c_str());
  if (!extended) return false;
  (void)list.release();
  list.reset(extended);
  return true;
}

std::string curlErrorText(CURLcode code) {
  const char* text = curl_easy_strerror(code);
  return text && *text ? text : "Unknown CURL error";
}

}  // namespace PelmorSDKPC
