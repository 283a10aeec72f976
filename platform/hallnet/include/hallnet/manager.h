// The event manager: outgoing TCP and WebSocket client connections, served by poll().
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "hallnet/event.h"

namespace hallnet {

struct Limits {
  // Receive buffer capacity of a new TCP connection; reading pauses while the buffer is full.
  std::size_t receiveCapacity = 16384;
  // Largest WebSocket message accepted, all its frames together.
  std::size_t maxMessageSize = 1024 * 1024;
  // Most bytes waiting to go out on one connection: raw bytes, frames and the answers to the
  // server's pings together. A send or pong that would pass it is not queued and the connection
  // ends with Status::SendQueueFull: a peer that leaves this much unread is not keeping up, and
  // one that pings without reading would otherwise grow the queue without end.
  std::size_t sendQueueCapacity = 4 * 1024 * 1024;
  // From connect until the TCP connection is up (WebSocket: until the upgrade is accepted).
  std::chrono::milliseconds connectTimeout{10000};
  // From a requested close until the queued bytes are out and, for WebSocket, the close
  // handshake is done.
  std::chrono::milliseconds closeTimeout{2000};
};

// Thread rules:
// - Every member may be called from any thread, handlers included. Only one thread polls at a
//   time; poll() called from a handler returns at once.
// - Events are delivered from poll() only, on the polling thread, with no lock of the manager
//   held. A connection's events come in the order they happened, and Close is its last.
// - The destructor closes every connection without delivering events, and must not run while
//   another thread is inside poll().
class Manager {
 public:
  explicit Manager(const Limits& limits = Limits());
  ~Manager();
  Manager(const Manager&) = delete;
  Manager& operator=(const Manager&) = delete;

  // Starts a TCP connection to "tcp://host:port". 0 when the address is malformed; every other
  // failure arrives as events (Connect with a failure status, then Close).
  ConnectionId connect(const std::string& url, EventHandler handler, void* userData);
  // Starts a WebSocket client connection to "http://host:port/path" or "ws://host:port/path".
  ConnectionId connectWebSocket(const std::string& url, EventHandler handler, void* userData);

  // Waits at most the given time for network activity, then handles what happened: reads,
  // writes, handshakes, time-outs, and delivers the events.
  void poll(int milliseconds);
  // Makes a waiting poll() return at once.
  void wakeup();

  // Queues raw bytes on a TCP connection; false when the connection is gone, closing or a
  // WebSocket connection, or when the bytes would pass the send queue capacity.
  bool send(ConnectionId id, std::string_view bytes);
  // Queues one WebSocket frame; returns the size of the frame queued, 0 when the connection is
  // not an open WebSocket connection or the frame would pass the send queue capacity.
  std::size_t sendWebSocket(ConnectionId id, Opcode opcode, std::string_view payload);
  // Sets how many received bytes a TCP connection holds before reading pauses.
  bool setReceiveCapacity(ConnectionId id, std::size_t bytes);
  // While paused, nothing more is read from the connection (TCP or WebSocket): what the peer sends
  // waits in the socket, so the connection's own flow control holds the peer back. Sends still go
  // out; a close waits for reading to resume when it needs the peer's answer. Events of bytes read
  // before the pause are still delivered. False when the connection is gone.
  bool pauseReading(ConnectionId id, bool paused);
  // Starts an orderly close: queued bytes go out first, a WebSocket connection does the close
  // handshake. The Close event follows. False when the connection is gone.
  bool close(ConnectionId id);
  // True while the connection is an open WebSocket connection that is not closing.
  bool isWebSocketOpen(ConnectionId id) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace hallnet
