// The request log: one JSON line per request as it arrived, in the order the requests were taken,
// each written to the file before its reply goes out, so a client that has its reply finds its
// line. Safe from every thread.
//
// {"seq":1,"time":"2026-01-02T03:04:05.678Z","method":"POST","path":"/collect","query":"a=1",
//  "headers":{"Content-Type":"application/json",...},"body":"...","bodyBase64":false}
//
// path and query are the request target's as sent (not decoded); a header sent more than once
// has its values joined by ", "; the body is text when it is valid UTF-8, otherwise base64 with
// bodyBase64 true.
#pragma once

#include <httplib.h>

#include <cstdint>
#include <mutex>
#include <string>

#include "posix/unique_fd.h"

namespace services {

class RequestLog {
 public:
  // Keeps nothing.
  RequestLog() = default;
  // Appends to the file, created when missing; the error when it cannot be opened.
  std::string Open(const std::string& path);

  // Writes the request's line. headers are the request's headers as sent.
  void Write(const httplib::Request& request, const httplib::Headers& headers);

 private:
  std::mutex mutex_;
  posix::UniqueFd file_;
  std::uint64_t sequence_ = 0;
};

// The path and the query of a request target as sent ("/a?b=c": "/a", "b=c").
std::pair<std::string, std::string> SplitTarget(const std::string& target);

}  // namespace services
