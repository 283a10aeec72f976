// A libcurl easy handle owned for the lifetime of the object.
#pragma once

#include <curl/curl.h>

namespace segdl {

class ScopedCurl {
 public:
  ScopedCurl() : curl_(curl_easy_init()) {}
  ~ScopedCurl() {
    if (curl_) curl_easy_cleanup(curl_);
  }
  ScopedCurl(const ScopedCurl&) = delete;
  ScopedCurl& operator=(const ScopedCurl&) = delete;

  CURL* get() const { return curl_; }

 private:
  CURL* curl_;
};

}  // namespace segdl
