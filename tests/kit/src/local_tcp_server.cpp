/*
 * A one-connection TCP test server on the loopback interface. The constructor binds a port the
 * kernel picks, Accept takes one client at a time, and Send, Receive, ReceiveThrough and
 * WaitForClose talk to that client under deadlines. Received bytes collect in pending_, so a read
 * that fetches more than was asked for keeps the rest for the next Receive or ReceiveThrough.
 * Accept first drops any earlier connection along with its pending bytes. If the constructor
 * fails, listener_ stays -1 and every Accept returns false.
 */
#include "kit/local_tcp_server.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "kit/wait.h"

namespace kit {
namespace {

using Clock = std::chrono::steady_clock;

// Turns a deadline into the poll timeout still left, clamped at 0 so that a passed deadline gives
// an immediate poll rather than a negative timeout, which poll treats as infinite.
int MillisecondsLeft(Clock::time_point until) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
  return static_cast<int>(std::max<decltype(left)>(left, 0));
}

// Waits for the socket to become readable; false when the deadline passed first.
bool WaitReadable(int fd, Clock::time_point until) {
  for (;;) {
    pollfd entry{fd, POLLIN, 0};
    int ready = poll(&entry, 1, MillisecondsLeft(until));
    if (ready > 0) return true;
    // An interrupted poll is retried with the time then left; a timeout or any other error ends
    // the wait as not readable.
    if (ready == 0 || errno != EINTR) return false;
  }
}

// Closes only an open descriptor and then marks it -1, so a second call, as the destructor may
// make after CloseConnection, does nothing.
void CloseFd(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

}  // namespace

LocalTcpServer::LocalTcpServer() {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The zeroed address leaves port 0, which lets the kernel pick a free port; getsockname then
  // reads back which one it chose.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  if (listener_ < 0 || bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener_, 8) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    CloseFd(listener_);
    return;
  }
  port_ = ntohs(address.sin_port);
}

LocalTcpServer::~LocalTcpServer() {
  CloseFd(connection_);
  CloseFd(listener_);
}

std::string LocalTcpServer::Url() const { return "tcp://127.0.0.1:" + std::to_string(port_); }

// The deadline bounds only the wait for a client; accept4 runs once poll has reported the listener
// readable.
bool LocalTcpServer::Accept(std::chrono::milliseconds deadline) {
  CloseFd(connection_);
  pending_.clear();
  if (listener_ < 0 || !WaitReadable(listener_, Clock::now() + deadline)) return false;
  connection_ = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
  if (connection_ < 0) return false;
  int on = 1;
  // Small writes go out at once instead of being held back for coalescing, so a test sees each
  // Send promptly; a failure here is ignored.
  setsockopt(connection_, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return true;
}

void LocalTcpServer::StopListening() { CloseFd(listener_); }

// Loops because send may take only part of the bytes. Returns false on an error, on a zero-byte
// send or with no connection; empty bytes give true only while a connection is open.
bool LocalTcpServer::Send(std::string_view bytes) {
  while (connection_ >= 0 && !bytes.empty()) {
    ssize_t sent = send(connection_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent < 0 && errno == EINTR) continue;
    if (sent <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(sent));
  }
  return connection_ >= 0;
}

// Delivered means the kernel's send queue for the socket is empty (SIOCOUTQ reports 0), checked
// every millisecond until the deadline; having no connection counts as not delivered.
bool LocalTcpServer::WaitDelivered(std::chrono::milliseconds deadline) {
  return WaitUntil(
      [this] {
        int queued = 0;
        return connection_ >= 0 && ioctl(connection_, SIOCOUTQ, &queued) == 0 && queued == 0;
      },
      deadline, std::chrono::milliseconds(1));
}

LocalTcpServer::ReadResult LocalTcpServer::ReadSome(Clock::time_point until) {
  if (connection_ < 0 || !WaitReadable(connection_, until)) return ReadResult::TimedOut;
  // Takes what one recv returns, up to 64 KiB; a zero or negative result reports Closed.
  char buffer[65536];
  ssize_t got = recv(connection_, buffer, sizeof buffer, 0);
  if (got <= 0) return ReadResult::Closed;
  pending_.append(buffer, static_cast<std::size_t>(got));
  return ReadResult::Data;
}

// One deadline covers all the reads. For example, count 10 with 4 bytes pending reads until at
// least 10 are held, returns the first 10 and keeps any extra. Count 0 returns an empty string at
// once.
std::optional<std::string> LocalTcpServer::Receive(std::size_t count, std::chrono::milliseconds deadline) {
  auto until = Clock::now() + deadline;
  while (pending_.size() < count) {
    if (ReadSome(until) != ReadResult::Data) return std::nullopt;
  }
  std::string out = pending_.substr(0, count);
  pending_.erase(0, count);
  return out;
}

std::optional<std::string> LocalTcpServer::ReceiveThrough(std::string_view end, std::size_t limit,
                                                          std::chrono::milliseconds deadline) {
  auto until = Clock::now() + deadline;
  for (;;) {
    std::size_t found = pending_.find(end);
    // The terminator must end within limit bytes. With "\r\n\r\n" found at 100 and limit 16384,
    // 104 bytes are returned; once limit bytes are pending without a match, it gives up.
    if (found != std::string::npos && found + end.size() <= limit) {
      std::string out = pending_.substr(0, found + end.size());
      pending_.erase(0, out.size());
      return out;
    }
    if (pending_.size() >= limit || ReadSome(until) != ReadResult::Data) return std::nullopt;
  }
}

// Reads until the peer closes; any data read on the way is appended to pending_ rather than lost.
bool LocalTcpServer::WaitForClose(std::chrono::milliseconds deadline) {
  auto until = Clock::now() + deadline;
  for (;;) {
    ReadResult result = ReadSome(until);
    if (result == ReadResult::Closed) return true;
    if (result == ReadResult::TimedOut) return false;
  }
}

void LocalTcpServer::CloseConnection() { CloseFd(connection_); }

}  // namespace kit
