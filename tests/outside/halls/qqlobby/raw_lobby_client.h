// A lobby client on a bare socket, to send what the launcher's client never would and to read the
// lobby's answers byte for byte.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "posix/unique_fd.h"

namespace qqlobby_test {

// A frame as the lobby sent it.
struct LobbyFrame {
  bool final = true;
  std::uint8_t opcode = 0;
  std::string payload;
  // A close frame's code, 0 when it has none.
  int closeCode() const;
};

// A client frame: masked, with the given first byte (FIN, RSV bits and opcode).
std::string ClientFrame(std::uint8_t firstByte, const std::string& payload, bool masked = true);
// The upgrade request for the target, with the header lines given ("Name: value", with "\r\n"
// after each), or the standard ones when none are.
std::string UpgradeRequestFor(const std::string& target, const std::string& headerLines = "");

class RawLobbyClient {
 public:
  // Connects to 127.0.0.1:port.
  explicit RawLobbyClient(int port);

  bool Send(const std::string& bytes);
  // The answer head, through its empty line; nothing when none came whole in time.
  std::optional<std::string> ReadHead(std::chrono::milliseconds deadline = std::chrono::seconds(10));
  // Sends the standard upgrade request and reads the answer; true when it is a 101.
  bool Upgrade(const std::string& target = "/websocket/7");
  // The next frame; nothing when none came whole in time or the link ended first.
  std::optional<LobbyFrame> ReadFrame(std::chrono::milliseconds deadline = std::chrono::seconds(10));
  // True when the lobby ends the connection (without a byte more) before the deadline.
  bool WaitForEnd(std::chrono::milliseconds deadline = std::chrono::seconds(10));

 private:
  // Reads until at least count bytes are held; false at the deadline or the connection's end.
  bool Fill(size_t count, std::chrono::steady_clock::time_point until);

  posix::UniqueFd socket_;
  std::string received_;
};

}  // namespace qqlobby_test
