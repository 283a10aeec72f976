// Reassembles the frames a server sends into whole messages and control frames, and checks them
// as RFC 6455 asks of a client: no masks, no reserved bits or opcodes, whole control frames of at
// most 125 bytes, close frames with a valid code, text (and close reasons) in UTF-8.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "utf8_validator.h"

namespace hallnet {

struct Incoming {
  std::uint8_t opcode = 0;  // text or binary for a message; close, ping or pong for a control frame
  std::string payload;
};

class MessageReader {
 public:
  enum class Result {
    NeedMore,       // input ran short; more bytes may complete the frame
    Ready,          // a message or control frame is whole, in incoming
    ProtocolError,  // the bytes break the framing rules (close code 1002)
    TooLarge,       // a message would pass maxMessageSize (close code 1009)
    InvalidText,    // a text message or close reason is not UTF-8 (close code 1007)
  };

  explicit MessageReader(std::size_t maxMessageSize) : maxMessageSize_(maxMessageSize) {}

  // Takes bytes from the front of input until a message or control frame is whole (Ready, in
  // incoming) or input runs short (NeedMore; a partial frame header is left in input). After an
  // error the reader is not used again.
  Result Next(std::string_view& input, Incoming& incoming);

  // True while a frame or a fragmented message is partly read.
  bool Midway() const { return inFrame_ || inMessage_; }

 private:
  Result ReadHeader(std::string_view& input);
  // False once a text message can no longer be valid UTF-8.
  bool TakePayload(std::string_view bytes);
  Result FinishFrame(Incoming& incoming);

  std::size_t maxMessageSize_;
  bool inFrame_ = false;
  bool frameFinal_ = false;
  std::uint8_t frameOpcode_ = 0;
  std::uint64_t frameRemaining_ = 0;
  std::string control_;
  bool inMessage_ = false;
  std::uint8_t messageOpcode_ = 0;
  std::string message_;
  // Checked as it arrives, so a broken text fails before the rest of it is held.
  Utf8Validator text_;
};

}  // namespace hallnet
