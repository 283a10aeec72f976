// A login page's own requests through the launcher, run on a worker thread.
#pragma once

#include <atomic>
#include <chrono>
#include <string>

namespace GAMELAUNCHER {

// {"url", "param", "method"} of the page; missing members are "".
struct PageRelayRequest {
  std::string url;
  std::string param;
  std::string method;
};
PageRelayRequest ReadPageRelayRequest(const std::string& data);

struct PageRelayLimits {
  // To connect, and for the whole request past that: a page must not keep a worker forever.
  std::chrono::seconds time{30};
};

// What the page gets: the response's body, or the network-error text. Only http and https
// addresses are fetched (the client's rule), bounded in size (the client's limit) and time; stop
// ends the request at once. Failures are logged under the channel's tag.
std::string RunPageRelay(const PageRelayRequest& request, const wchar_t* logTag, const std::atomic<bool>& stop,
                         const PageRelayLimits& limits = PageRelayLimits());

}  // namespace GAMELAUNCHER
