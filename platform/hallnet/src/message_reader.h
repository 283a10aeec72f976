// Reassembles the frames a server sends into whole messages and control frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace hallnet {

struct Incoming {
  std::uint8_t opcode = 0;  // text or binary for a message; close, ping or pong for a control frame
  std::string payload;
};

class MessageReader {
 public:
  enum class Result { NeedMore, Ready, ProtocolError, TooLarge };

  explicit MessageReader(std::size_t maxMessageSize) : maxMessageSize_(maxMessageSize) {}

  // Takes bytes from the front of input until a message or control frame is whole (Ready, in
  // incoming) or input runs short (NeedMore; a partial frame header is left in input). After an
  // error the reader is not used again.
  Result Next(std::string_view& input, Incoming& incoming);

  // True while a frame or a fragmented message is partly read.
  bool Midway() const { return inFrame_ || inMessage_; }

 private:
  Result ReadHeader(std::string_view& input);

  std::size_t maxMessageSize_;
  bool inFrame_ = false;
  bool frameFinal_ = false;
  std::uint8_t frameOpcode_ = 0;
  std::uint64_t frameRemaining_ = 0;
  std::string control_;
  bool inMessage_ = false;
  std::uint8_t messageOpcode_ = 0;
  std::string message_;
};

}  // namespace hallnet
