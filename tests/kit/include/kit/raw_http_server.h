// An HTTP server on 127.0.0.1 (a free port) that answers with exactly the bytes a test gives, for
// clients that must survive servers which break the protocol: wrong lengths and ranges, bare LF
// line ends, stalls, resets. Every connection runs on a thread of its own; each request reaches
// the handler (on that thread, so handlers must be thread-safe), and the answer says what the
// connection does after its bytes are sent.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "posix/unique_fd.h"

namespace kit {

struct RawRequest {
  std::string method;
  std::string target;  // path and query as sent
  std::string head;    // request line and headers as received
  // "Range: bytes=first-last"; first is -1 without a range, last is -1 for an open one.
  std::int64_t rangeFirst = -1;
  std::int64_t rangeLast = -1;
  int number = 0;  // 1 for the first request the server received
};

struct RawAnswer {
  enum class Then {
    KeepAlive,  // read the next request on the connection
    Close,      // orderly close (FIN)
    Reset,      // abortive close (RST)
    Stall,      // keep the connection open and silent until the server goes
  };
  std::string bytes;
  Then then = Then::KeepAlive;
};

class RawHttpServer {
 public:
  using Handler = std::function<RawAnswer(const RawRequest&)>;

  // Listens at once.
  explicit RawHttpServer(Handler handler);
  // Ends every connection, stalled ones included, and joins their threads.
  ~RawHttpServer();
  RawHttpServer(const RawHttpServer&) = delete;
  RawHttpServer& operator=(const RawHttpServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:PORT" + path.
  std::string url(const std::string& path) const;
  std::vector<RawRequest> requests() const;

 private:
  void AcceptLoop();
  void Serve(posix::UniqueFd connection);
  // Reads one request head; false when the client closed or the server stops.
  bool ReadHead(int fd, std::string& pending, std::string& head);
  // Waits until the descriptor is readable; false when the server stops first.
  bool WaitReadable(int fd);
  void WaitForStop();

  Handler handler_;
  posix::UniqueFd listener_;
  posix::UniqueFd wakeRead_;
  posix::UniqueFd wakeWrite_;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::thread acceptThread_;
  mutable std::mutex mutex_;
  std::list<std::thread> connections_;
  std::vector<RawRequest> requests_;
};

// A whole answer: the status line ("HTTP/1.1 " + status), the header lines and an empty line, each
// ended by lineEnd, then the body as it is.
std::string HttpAnswer(const std::string& status, const std::vector<std::string>& headers, const std::string& body,
                       const std::string& lineEnd = "\r\n");

// What a correct server answers for a file of this content: HEAD with its length, GET whole or by
// one byte range (206 with Content-Range; 416 outside the file).
RawAnswer ServeFile(const RawRequest& request, const std::string& content);

}  // namespace kit
