// What a connection reports to its event handler.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace hallnet {

class Manager;

// Names one connection of a manager; 0 names none. Ids are never reused by a manager, so an id
// kept after its connection closed simply stops working.
using ConnectionId = std::uint64_t;

enum class Event {
  Connect,    // the TCP connection attempt ended; EventData::status says how
  Read,       // bytes arrived on a TCP connection (not on a WebSocket one)
  WsOpen,     // the server accepted the WebSocket upgrade
  WsMessage,  // one whole WebSocket message arrived
  Close,      // the connection is gone; always the last event of a connection
};

enum class Status {
  Ok,               // Connect: the connection is up
  Closed,           // an orderly end: closed by either side, or the close handshake completed
  ResolveFailed,    // the host name did not resolve
  ConnectFailed,    // refused or unreachable (systemError says which)
  TimedOut,         // connect, opening handshake or close handshake not done in time
  ConnectionLost,   // reset or another socket failure (systemError says which)
  HandshakeFailed,  // the server did not accept the WebSocket upgrade
  ProtocolError,    // the server sent a frame that breaks the WebSocket protocol
  InvalidText,      // the server sent a text message or close reason that is not UTF-8
  TooLarge,         // the server sent a WebSocket message larger than the limit
  Truncated,        // the server closed the connection in the middle of a WebSocket frame or message
  SendQueueFull,    // the peer left Limits::sendQueueCapacity bytes unread (our sends or pongs)
};

enum class Opcode : std::uint8_t { Text = 1, Binary = 2 };

struct EventData {
  Status status = Status::Ok;       // Connect and Close
  int systemError = 0;              // Connect and Close: the errno behind a socket failure, else 0
  Opcode opcode = Opcode::Text;     // WsMessage
  std::string_view message;         // WsMessage: the whole payload, valid during the call
  std::string* received = nullptr;  // Read: the receive buffer; the handler erases what it has used
};

// Runs on the thread that polls the manager, inside poll(), with no lock of the manager held: it
// may call the manager (send, close, connect; poll returns at once) and may wait for another
// thread that does.
using EventHandler = void (*)(Manager& manager, ConnectionId id, Event event, EventData& data, void* userData);

}  // namespace hallnet
