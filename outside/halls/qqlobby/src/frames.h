// WebSocket frames on the lobby's side: what the client's bytes mean, and the frames the lobby
// writes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qqlobby {

enum Opcode : std::uint8_t { kContinuation = 0x0, kText = 0x1, kBinary = 0x2, kClose = 0x8, kPing = 0x9, kPong = 0xA };

// Close codes the lobby ends a link with when the client breaks the rules.
constexpr int kCloseProtocolError = 1002;
constexpr int kCloseInvalidText = 1007;
constexpr int kCloseTooLarge = 1009;

// One frame as a server writes it: final, unmasked, the shortest length form.
std::string EncodeFrame(Opcode opcode, std::string_view payload);
// A close frame's payload: the code, then the reason.
std::string ClosePayload(int code, std::string_view reason);

// What the client sent, one item at a time.
struct ClientItem {
  enum class Kind {
    Message,  // a whole text or binary message (its frames joined)
    Ping,
    Pong,
    Close,  // code 0 when the frame had none
    Fault,  // the client broke the rules: code is the close code to end with
  };
  Kind kind = Kind::Message;
  Opcode opcode = kText;  // Message
  std::string data;       // Message, Ping, Pong: the payload; Close, Fault: the reason
  int code = 0;           // Close, Fault
};

// Reads the client's frames from the front of a buffer, joins fragmented messages and holds them
// to a size; a frame declaring more than that is a fault before its payload arrives. After a
// fault, or once a close came, it reads no more.
class FrameReader {
 public:
  explicit FrameReader(size_t maxMessage) : maxMessage_(maxMessage) {}

  // The next item, taking its bytes off the buffer; nothing while more bytes are needed.
  std::optional<ClientItem> Next(std::string& buffer);
  // A fault or a close came.
  bool ended() const { return ended_; }

 private:
  std::optional<ClientItem> Fault(int code, std::string reason);
  std::optional<ClientItem> OnClose(const std::string& payload);

  const size_t maxMessage_;
  bool ended_ = false;
  std::optional<Opcode> fragmented_;  // the opcode of a message whose first frames came
  std::string message_;
};

}  // namespace qqlobby
