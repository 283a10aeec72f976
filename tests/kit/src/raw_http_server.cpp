/*
 * A hand-written HTTP/1.1 server on a loopback port, for tests that need exact control over bytes
 * and connection behaviour. The constructor starts an accept thread, and each accepted connection
 * gets its own thread. That thread reads request heads, records them in requests_, asks handler_
 * for a RawAnswer and sends its bytes, then keeps, closes, resets or stalls the connection as the
 * answer says. A self-pipe wakes every blocked poll when the destructor runs; the destructor then
 * joins the accept thread and every connection thread. ServeFile and HttpAnswer build answers for
 * a handler.
 */
#include "kit/raw_http_server.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "posix/ascii_case.h"

namespace kit {
namespace {

constexpr std::size_t kHeadLimit = 65536;

// Retries on EINTR until all bytes are out; MSG_NOSIGNAL turns a closed peer into an error instead
// of SIGPIPE.
bool SendAll(int fd, const std::string& bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t count = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return false;
    sent += static_cast<std::size_t>(count);
  }
  return true;
}

// The end of the head: an empty line, with or without CR.
std::size_t HeadEnd(const std::string& text) {
  // Whichever empty line comes first ends the head, and the offset returned is just past it; for
  // example, "GET / HTTP/1.1\n\n" ends at 16.
  std::size_t crlf = text.find("\r\n\r\n");
  std::size_t lf = text.find("\n\n");
  if (crlf != std::string::npos && (lf == std::string::npos || crlf < lf)) return crlf + 4;
  return lf == std::string::npos ? std::string::npos : lf + 2;
}

// Parses leniently, without checking the version or header syntax: the method is everything before
// the first space, and the target runs to the next space or the end of the line.
RawRequest ParseHead(const std::string& head) {
  RawRequest request;
  request.head = head;
  std::size_t lineEnd = head.find('\n');
  std::string line = head.substr(0, lineEnd);
  std::size_t space = line.find(' ');
  request.method = line.substr(0, space);
  if (space != std::string::npos) request.target = line.substr(space + 1, line.find(' ', space + 1) - space - 1);
  const std::string lowered = posix::AsciiLowered(head);
  // Range is matched case-insensitively only at the start of a header line, and the +7 skips
  // "\nrange:". sscanf fills first and, if present, last, so "bytes=100-" sets only rangeFirst.
  std::size_t range = lowered.find("\nrange:");
  if (range != std::string::npos) {
    long long first = -1;
    long long last = -1;
    int fields = std::sscanf(lowered.c_str() + range + 7, " bytes=%lld-%lld", &first, &last);
    if (fields >= 1) request.rangeFirst = first;
    if (fields == 2) request.rangeLast = last;
  }
  return request;
}

}  // namespace

RawHttpServer::RawHttpServer(Handler handler) : handler_(std::move(handler)) {
  int pipeEnds[2];
  // The pipe's read end is polled alongside every socket; since nothing ever reads it, the one
  // byte written at destruction keeps waking all of them.
  if (pipe2(pipeEnds, O_CLOEXEC) != 0) throw std::runtime_error("pipe2 failed");
  wakeRead_.reset(pipeEnds[0]);
  wakeWrite_.reset(pipeEnds[1]);
  listener_.reset(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  // Binds port 0 on loopback and reads the chosen port back; any failure throws before a thread
  // starts.
  if (!listener_ || bind(listener_.get(), reinterpret_cast<sockaddr*>(&address), size) != 0 ||
      listen(listener_.get(), 64) != 0 ||
      getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &size) != 0) {
    throw std::runtime_error("raw HTTP server cannot listen");
  }
  port_ = ntohs(address.sin_port);
  acceptThread_ = std::thread(&RawHttpServer::AcceptLoop, this);
}

RawHttpServer::~RawHttpServer() {
  stopping_ = true;
  const char wake = 1;
  // stopping_ is set before the wake byte is written, so a connection thread between requests sees
  // it and leaves its loop.
  while (write(wakeWrite_.get(), &wake, 1) < 0 && errno == EINTR) {
  }
  acceptThread_.join();
  // No thread is added any more: the accept loop has ended.
  for (std::thread& connection : connections_) connection.join();
}

std::string RawHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<RawRequest> RawHttpServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

// Waits without a timeout for fd or the wake pipe. Returns false on a poll error or once the pipe
// is readable, which stays so after the stop byte.
bool RawHttpServer::WaitReadable(int fd) {
  for (;;) {
    pollfd entries[2] = {{fd, POLLIN, 0}, {wakeRead_.get(), POLLIN, 0}};
    int ready = poll(entries, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0 || entries[1].revents != 0) return false;
    if (entries[0].revents != 0) return true;
  }
}

// Blocks until the stop byte arrives, keeping a stalled connection open and silent until
// destruction.
void RawHttpServer::WaitForStop() {
  pollfd entry{wakeRead_.get(), POLLIN, 0};
  while (poll(&entry, 1, -1) <= 0) {
  }
}

void RawHttpServer::AcceptLoop() {
  while (WaitReadable(listener_.get())) {
    posix::UniqueFd connection(accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
    // A failed accept is skipped, and the loop waits again.
    if (!connection) continue;
    std::lock_guard<std::mutex> lock(mutex_);
    // Each connection thread owns its socket; the threads are joined only at destruction.
    connections_.emplace_back(&RawHttpServer::Serve, this, std::move(connection));
  }
}

bool RawHttpServer::ReadHead(int fd, std::string& pending, std::string& head) {
  for (;;) {
    std::size_t end = HeadEnd(pending);
    if (end != std::string::npos) {
      head = pending.substr(0, end);
      pending.erase(0, end);
      return true;
    }
    // Gives up once more than kHeadLimit bytes are pending without an end, and on stop, error or
    // the peer's close. Bytes after a head stay in pending for the next request.
    if (pending.size() > kHeadLimit || !WaitReadable(fd)) return false;
    char buffer[4096];
    ssize_t got = recv(fd, buffer, sizeof buffer, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    pending.append(buffer, static_cast<std::size_t>(got));
  }
}

void RawHttpServer::Serve(posix::UniqueFd connection) {
  std::string pending;
  std::string head;
  while (!stopping_ && ReadHead(connection.get(), pending, head)) {
    RawRequest request = ParseHead(head);
    {
      std::lock_guard<std::mutex> lock(mutex_);
      // Numbers count from 1 in arrival order across all connections.
      request.number = static_cast<int>(requests_.size()) + 1;
      requests_.push_back(request);
    }
    RawAnswer answer = handler_(request);
    if (!SendAll(connection.get(), answer.bytes)) return;
    switch (answer.then) {
      case RawAnswer::Then::KeepAlive:
        continue;
      case RawAnswer::Then::Close:
        // A half-close lets the peer read the answer and then the end of the stream; the socket
        // itself closes when connection goes out of scope.
        shutdown(connection.get(), SHUT_WR);
        return;
      case RawAnswer::Then::Reset: {
        // Lingering on with a zero timeout makes the close on return send a reset instead of a
        // normal close.
        linger abortive{1, 0};
        setsockopt(connection.get(), SOL_SOCKET, SO_LINGER, &abortive, sizeof abortive);
        return;
      }
      case RawAnswer::Then::Stall:
        WaitForStop();
        return;
    }
  }
}

// lineEnd lets a test build answers with bare LF or other line ends; the blank line after the
// headers uses it too.
std::string HttpAnswer(const std::string& status, const std::vector<std::string>& headers, const std::string& body,
                       const std::string& lineEnd) {
  std::string text = "HTTP/1.1 " + status + lineEnd;
  for (const std::string& header : headers) text += header + lineEnd;
  return text + lineEnd + body;
}

RawAnswer ServeFile(const RawRequest& request, const std::string& content) {
  const long long size = static_cast<long long>(content.size());
  const std::string length = "Content-Length: ";
  if (request.method == "HEAD") {
    return {HttpAnswer("200 OK", {length + std::to_string(size), "Accept-Ranges: bytes"}, "")};
  }
  if (request.rangeFirst < 0) {
    return {HttpAnswer("200 OK", {length + std::to_string(size), "Accept-Ranges: bytes"}, content)};
  }
  const long long first = request.rangeFirst;
  // A missing or too-large last is clamped to the final byte; for example, size 10 with bytes=4-
  // gives 4-9, which is 6 bytes.
  const long long last = request.rangeLast < 0 || request.rangeLast >= size ? size - 1 : request.rangeLast;
  // A first beyond the end, such as bytes=10- on a 10-byte file, gives 416 with the full size.
  if (first > last) {
    return {
        HttpAnswer("416 Range Not Satisfiable", {"Content-Range: bytes */" + std::to_string(size), length + "0"}, "")};
  }
  const std::string range =
      "Content-Range: bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size);
  return {HttpAnswer("206 Partial Content", {length + std::to_string(last - first + 1), range},
                     content.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(last - first + 1)))};
}

}  // namespace kit
