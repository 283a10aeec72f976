// A client on a bare socket, to see exactly what the server sends and how the connection ends.
#pragma once

#include <chrono>
#include <string>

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

}  // namespace services_test
