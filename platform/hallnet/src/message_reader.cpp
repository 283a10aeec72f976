#include "message_reader.h"

#include <algorithm>

#include "frame_writer.h"

namespace hallnet {
namespace {

bool IsControl(std::uint8_t code) { return (code & 0x8) != 0; }

std::uint64_t ReadBigEndian(std::string_view bytes) {
  std::uint64_t value = 0;
  for (char c : bytes) value = (value << 8) | static_cast<unsigned char>(c);
  return value;
}

}  // namespace

MessageReader::Result MessageReader::ReadHeader(std::string_view& input) {
  if (input.size() < 2) return Result::NeedMore;
  auto first = static_cast<unsigned char>(input[0]);
  auto second = static_cast<unsigned char>(input[1]);
  bool final = (first & 0x80) != 0;
  std::uint8_t code = first & 0x0F;
  unsigned shortLength = second & 0x7F;
  // No extension was agreed, so reserved bits are errors; a server never masks.
  if ((first & 0x70) != 0 || (second & 0x80) != 0) return Result::ProtocolError;
  if (IsControl(code)) {
    bool known = code == opcode::kClose || code == opcode::kPing || code == opcode::kPong;
    if (!known || !final || shortLength > 125) return Result::ProtocolError;
  } else {
    if (code > opcode::kBinary) return Result::ProtocolError;
    bool continuation = code == opcode::kContinuation;
    if (continuation != inMessage_) return Result::ProtocolError;
  }
  std::size_t extra = shortLength == 126 ? 2 : shortLength == 127 ? 8 : 0;
  if (input.size() < 2 + extra) return Result::NeedMore;
  std::uint64_t length = extra == 0 ? shortLength : ReadBigEndian(input.substr(2, extra));
  if (length >> 63) return Result::ProtocolError;
  if (!IsControl(code)) {
    std::uint64_t held = inMessage_ ? message_.size() : 0;
    if (length > maxMessageSize_ - held) return Result::TooLarge;
    if (!inMessage_) {
      inMessage_ = true;
      messageOpcode_ = code;
      message_.clear();
    }
  }
  input.remove_prefix(2 + extra);
  inFrame_ = true;
  frameFinal_ = final;
  frameOpcode_ = code;
  frameRemaining_ = length;
  control_.clear();
  return Result::Ready;
}

MessageReader::Result MessageReader::Next(std::string_view& input, Incoming& incoming) {
  for (;;) {
    if (!inFrame_) {
      Result header = ReadHeader(input);
      if (header != Result::Ready) return header;
    }
    auto take = static_cast<std::size_t>(std::min<std::uint64_t>(frameRemaining_, input.size()));
    (IsControl(frameOpcode_) ? control_ : message_).append(input.substr(0, take));
    input.remove_prefix(take);
    frameRemaining_ -= take;
    if (frameRemaining_ > 0) return Result::NeedMore;
    inFrame_ = false;
    if (IsControl(frameOpcode_)) {
      incoming.opcode = frameOpcode_;
      incoming.payload = std::move(control_);
      control_.clear();
      return Result::Ready;
    }
    if (frameFinal_) {
      incoming.opcode = messageOpcode_;
      incoming.payload = std::move(message_);
      message_.clear();
      inMessage_ = false;
      return Result::Ready;
    }
  }
}

}  // namespace hallnet
