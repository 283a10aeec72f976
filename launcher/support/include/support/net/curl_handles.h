// Owners of libcurl's easy handles, header lists, MIME forms and multi handles: the one set of
// deleters for every libcurl handle in the program.
#pragma once

#include <curl/curl.h>

#include <memory>
#include <string>

namespace GAMELAUNCHER {

struct CurlEasyCleanup {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct CurlSlistCleanup {
  void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};
struct CurlMimeCleanup {
  void operator()(curl_mime* mime) const { curl_mime_free(mime); }
};
// Remove every easy handle from a multi handle before the multi handle goes.
struct CurlMultiCleanup {
  void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

using CurlEasy = std::unique_ptr<CURL, CurlEasyCleanup>;
using CurlHeaderList = std::unique_ptr<curl_slist, CurlSlistCleanup>;
using CurlMime = std::unique_ptr<curl_mime, CurlMimeCleanup>;
using CurlMulti = std::unique_ptr<CURLM, CurlMultiCleanup>;

// Appends one header line; false when libcurl could not take it (the list is kept).
bool AppendHeaderLine(CurlHeaderList& list, const std::string& line);

// A write or header function that takes every block and keeps nothing.
size_t DiscardBody(char* data, size_t size, size_t count, void* context);

}  // namespace GAMELAUNCHER
