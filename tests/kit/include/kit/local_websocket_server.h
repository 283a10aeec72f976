// A WebSocket server on 127.0.0.1 (free port), driven step by step like LocalTcpServer: the
// test reads the client's upgrade request, answers it (well or badly), and writes and reads
// frames, whole, split or broken on purpose.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "kit/local_tcp_server.h"

namespace kit {

constexpr std::uint8_t kWsContinuation = 0x0;
constexpr std::uint8_t kWsText = 0x1;
constexpr std::uint8_t kWsBinary = 0x2;
constexpr std::uint8_t kWsClose = 0x8;
constexpr std::uint8_t kWsPing = 0x9;
constexpr std::uint8_t kWsPong = 0xA;

struct WebSocketRequest {
  std::string method;
  std::string target;
  std::string version;
  std::map<std::string, std::string> headers;  // names in lower case, values trimmed

  // The value of a header (name in lower case), empty when absent.
  std::string Header(const std::string& name) const;
};

struct WebSocketFrame {
  bool final = true;
  std::uint8_t opcode = 0;
  bool masked = false;
  std::array<unsigned char, 4> mask{};
  std::string payload;  // unmasked
};

// The Sec-WebSocket-Accept value for a Sec-WebSocket-Key.
std::string WebSocketAccept(const std::string& key);
// The 101 answer that accepts an upgrade with this key.
std::string WebSocketAcceptAnswer(const std::string& key);
// What is wrong with an upgrade request; empty when it is a valid RFC 6455 client request.
std::string UpgradeRequestProblem(const WebSocketRequest& request);

// A frame as a server writes it: unmasked, with the shortest length encoding.
std::string EncodeWebSocketFrame(std::uint8_t opcode, std::string_view payload, bool final = true);
// A frame header alone, from its raw first byte (FIN, RSV bits and opcode) and a declared
// payload length, so tests can write frames that break the rules.
std::string EncodeWebSocketHeader(std::uint8_t firstByte, std::uint64_t length, bool masked = false);
// A close frame payload: the status code, then the reason.
std::string WebSocketClosePayload(std::uint16_t code, std::string_view reason = "");

class LocalWebSocketServer {
 public:
  int port() const { return tcp_.port(); }
  // "http://127.0.0.1:port" + path.
  std::string Url(const std::string& path = "/") const;
  LocalTcpServer& tcp() { return tcp_; }

  // Accepts a connection and reads its request head; nothing when none came in time or the head
  // is not HTTP.
  std::optional<WebSocketRequest> AcceptRequest(std::chrono::milliseconds deadline = std::chrono::seconds(10));
  // Accepts a connection, checks its upgrade request and accepts it; false when any step failed.
  bool AcceptUpgrade(std::chrono::milliseconds deadline = std::chrono::seconds(10));

  bool SendFrame(std::uint8_t opcode, std::string_view payload, bool final = true);
  // The next frame from the client, unmasked; nothing when none came whole in time.
  std::optional<WebSocketFrame> ReceiveFrame(std::chrono::milliseconds deadline = std::chrono::seconds(10));

 private:
  LocalTcpServer tcp_;
};

}  // namespace kit
