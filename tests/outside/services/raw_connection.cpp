/*
 * A blocking TCP client on the loopback address sends raw bytes and reads until the server closes,
 * resets or stays silent past a deadline, and helpers build request text and split an answer into
 * status, headers and body. RawConnection owns its socket through UniqueFd, and ReadToEnd reports
 * how the read stopped, so tests can tell a closed connection from a reset or a server that never
 * answered. ParseAnswer does no chunk or length handling: the body is every byte after the blank
 * line.
 */
#include "raw_connection.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>

#include <cerrno>
#include <stdexcept>

namespace services_test {

RawConnection::RawConnection(int port) : socket_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // A failed socket() leaves socket_ empty, which is tested before connect is tried; either
  // failure throws.
  if (!socket_ || connect(socket_.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    throw std::runtime_error("cannot connect to port " + std::to_string(port));
  }
}

void RawConnection::Send(const std::string& bytes) {
  // MSG_NOSIGNAL makes a send to a closed peer fail with an error instead of raising SIGPIPE, and
  // a partial send counts as a failure too.
  if (send(socket_.get(), bytes.data(), bytes.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(bytes.size())) {
    throw std::runtime_error("cannot send the request");
  }
}

RawConnection::Received RawConnection::ReadToEnd(std::chrono::milliseconds time) {
  Received received{"", End::TimedOut};
  const auto end = std::chrono::steady_clock::now() + time;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return received;
    pollfd readable{socket_.get(), POLLIN, 0};
    // poll waits for at most the time left plus one millisecond, so the cast down to whole
    // milliseconds cannot make it return early and spin. A timeout or a failed poll loops back to
    // recheck the deadline.
    if (poll(&readable, 1, static_cast<int>(left.count()) + 1) <= 0) continue;
    char buffer[4096];
    const ssize_t count = recv(socket_.get(), buffer, sizeof buffer, 0);
    if (count > 0) {
      received.bytes.append(buffer, static_cast<size_t>(count));
    } else if (count == 0) {
      received.end = End::Closed;
      return received;
    } else if (errno == ECONNRESET) {
      received.end = End::Reset;
      return received;
    } else if (errno != EINTR) {
      throw std::runtime_error("cannot read the answer");
    }
  }
}

std::string ToString(RawConnection::End end) {
  switch (end) {
    case RawConnection::End::Closed:
      return "closed";
    case RawConnection::End::Reset:
      return "reset";
    case RawConnection::End::TimedOut:
      return "timed out";
  }
  return "?";
}

std::string RawGet(const std::string& path) { return RawRequest("GET", path); }

std::string RawRequest(const std::string& method, const std::string& target,
                       const std::vector<std::string>& headerLines) {
  std::string request = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  for (const std::string& line : headerLines) request += line + "\r\n";
  return request + "\r\n";
}

std::string RawAnswer::header(const std::string& name) const {
  for (const auto& [key, value] : headers) {
    if (strcasecmp(key.c_str(), name.c_str()) == 0) return value;
  }
  return "";
}

RawAnswer ParseAnswer(const std::string& bytes) {
  RawAnswer answer;
  const size_t headEnd = bytes.find("\r\n\r\n");
  if (headEnd == std::string::npos || bytes.compare(0, 9, "HTTP/1.1 ") != 0) return answer;
  // Header lines start after the status line, and lines without a colon are skipped. For "HTTP/1.1
  // 200 OK\r\nA: b\r\n\r\n", headEnd is 21 and the one header line runs from 17 to 21. The next
  // start, 23, equals headEnd + 2, which ends the loop.
  size_t lineStart = bytes.find("\r\n") + 2;
  while (lineStart < headEnd + 2) {
    const size_t lineEnd = bytes.find("\r\n", lineStart);
    const std::string line = bytes.substr(lineStart, lineEnd - lineStart);
    const size_t colon = line.find(':');
    if (colon != std::string::npos) {
      const size_t value = line.find_first_not_of(' ', colon + 1);
      answer.headers.emplace_back(line.substr(0, colon), value == std::string::npos ? "" : line.substr(value));
    }
    lineStart = lineEnd + 2;
  }
  answer.body = bytes.substr(headEnd + 4);
  // The status is the three characters after "HTTP/1.1 ", read only once the head was found
  // complete.
  answer.status = std::stoi(bytes.substr(9, 3));
  return answer;
}

}  // namespace services_test
