// A collection service that never looks silent: it answers each POST /collect at once with its
// status line and headers, then sends its body a byte a tenth of a second, fast enough for
// libcurl's low-speed check. Only a total bound or a cancel check ends such a post early; the
// trickle itself ends after about thirty seconds, so a client with neither ends too (and fails
// its test instead of hanging it).
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include "kit/gate.h"
#include "kit/local_http_server.h"

namespace report_test {

class TricklingService {
 public:
  TricklingService();
  // Ends every trickle and stops the server.
  ~TricklingService();
  TricklingService(const TricklingService&) = delete;
  TricklingService& operator=(const TricklingService&) = delete;

  std::string url() const { return server_.url("/collect"); }
  // The posts that reached it so far.
  std::size_t Posts() const { return server_.requests().size(); }

 private:
  std::shared_ptr<kit::Gate> closing_ = std::make_shared<kit::Gate>();
  kit::LocalHttpServer server_;
};

}  // namespace report_test
