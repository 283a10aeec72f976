// A TCP server on 127.0.0.1 (free port) that the test drives step by step: it accepts, sends,
// receives and closes exactly when told, so a test decides what the client sees on the wire.
#pragma once

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kit {

class LocalTcpServer {
 public:
  // Listens at once; port() is 0 when no socket could be opened.
  LocalTcpServer();
  ~LocalTcpServer();
  LocalTcpServer(const LocalTcpServer&) = delete;
  LocalTcpServer& operator=(const LocalTcpServer&) = delete;

  int port() const { return port_; }
  // "tcp://127.0.0.1:port".
  std::string Url() const;

  // Takes the next waiting connection (dropping the current one); false when none came in time.
  bool Accept(std::chrono::milliseconds deadline = std::chrono::seconds(10));
  // Closes the listening socket without accepting: connections waiting in its queue are reset.
  void StopListening();

  // Writes all bytes with one send call: a small text leaves as one segment.
  bool Send(std::string_view bytes);
  // Waits until the client's side has acknowledged every byte sent, so the next Send is a
  // segment of its own.
  bool WaitDelivered(std::chrono::milliseconds deadline = std::chrono::seconds(10));
  // Exactly count bytes, or nothing when they did not come in time or the client closed first.
  std::optional<std::string> Receive(std::size_t count, std::chrono::milliseconds deadline = std::chrono::seconds(10));
  // Everything up to and including the end marker (at most limit bytes).
  std::optional<std::string> ReceiveThrough(std::string_view end, std::size_t limit = 65536,
                                            std::chrono::milliseconds deadline = std::chrono::seconds(10));
  // Reads and keeps what comes until the client closes; false when it did not close in time.
  bool WaitForClose(std::chrono::milliseconds deadline = std::chrono::seconds(10));
  // What was read but not yet handed out by Receive or ReceiveThrough.
  const std::string& pending() const { return pending_; }

  // Closes the connection in order (FIN).
  void CloseConnection();

 private:
  enum class ReadResult { Data, Closed, TimedOut };
  // Reads once into pending_.
  ReadResult ReadSome(std::chrono::steady_clock::time_point until);

  int listener_ = -1;
  int connection_ = -1;
  int port_ = 0;
  std::string pending_;
};

}  // namespace kit
