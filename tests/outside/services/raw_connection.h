// A client on a bare socket, to see exactly what the server sends and how the connection ends.
#pragma once

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "posix/unique_fd.h"

namespace services_test {

class RawConnection {
 public:
  // Connects to 127.0.0.1:port.
  explicit RawConnection(int port);

  void Send(const std::string& bytes);

  enum class End { Closed, Reset, TimedOut };
  struct Received {
    std::string bytes;
    End end;
  };
  // Reads until the server closes or resets the connection, or the time passes.
  Received ReadToEnd(std::chrono::milliseconds time);

 private:
  posix::UniqueFd socket_;
};

std::string ToString(RawConnection::End end);

// "GET path HTTP/1.1" with a Host header.
std::string RawGet(const std::string& path);

// A request sent exactly as given (the target not normalised), with a Host header and the header
// lines given ("Range: bytes=0-9", without line ends).
std::string RawRequest(const std::string& method, const std::string& target,
                       const std::vector<std::string>& headerLines = {});

// An answer read off the wire: its status, headers and the body bytes that came.
struct RawAnswer {
  int status = 0;
  std::vector<std::pair<std::string, std::string>> headers;
  std::string body;

  // The header's value (names compared without case); empty when it was not sent.
  std::string header(const std::string& name) const;
};

// Parses the bytes of one answer; a status of 0 when they hold no whole status line and headers.
RawAnswer ParseAnswer(const std::string& bytes);

}  // namespace services_test
