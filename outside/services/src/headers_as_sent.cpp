#include "headers_as_sent.h"

#include <array>
#include <string>
#include <utility>

namespace services {
namespace {

const std::array<const char*, 3> kBodyHeaders = {"Content-Type", "Content-Encoding", "Accept-Encoding"};

// A hidden header keeps its name as sent in its value: "name: value".
const char* const kHidden = "X-Services-Hidden";

// Drops one header of the name and value, the library's; a client's own of that name stays.
void DropOne(httplib::Headers& headers, const std::string& name, const std::string& value) {
  auto [first, last] = headers.equal_range(name);
  for (auto header = first; header != last; ++header) {
    if (header->second == value) {
      headers.erase(header);
      return;
    }
  }
}

}  // namespace

void KeepRequestAsSent(httplib::Request& request) {
  // The library would cut every answer to the ranges asked for; files routes serve ranges
  // themselves, and scripted replies go out as scripted.
  request.ranges.clear();
  DropOne(request.headers, "REMOTE_ADDR", request.remote_addr);
  DropOne(request.headers, "REMOTE_PORT", std::to_string(request.remote_port));
  DropOne(request.headers, "LOCAL_ADDR", request.local_addr);
  DropOne(request.headers, "LOCAL_PORT", std::to_string(request.local_port));
  for (const char* name : kBodyHeaders) {
    // The library's header map compares names without case.
    auto [first, last] = request.headers.equal_range(name);
    for (auto header = first; header != last; ++header) {
      request.headers.emplace(kHidden, header->first + ": " + header->second);
    }
    request.headers.erase(name);
  }
}

httplib::Headers HeadersAsSent(const httplib::Request& request) {
  httplib::Headers headers;
  for (const auto& [name, value] : request.headers) {
    const size_t colon = value.find(": ");
    if (name != kHidden || colon == std::string::npos) {
      headers.emplace(name, value);
      continue;
    }
    headers.emplace(value.substr(0, colon), value.substr(colon + 2));
  }
  return headers;
}

}  // namespace services
