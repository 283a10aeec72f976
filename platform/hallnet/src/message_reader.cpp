/*
 * Parses server frames a piece at a time. Next reads a header, takes as much payload as the input
 * holds, and when a frame ends either goes on to the next frame (a data fragment that is not the
 * last) or hands out a whole message or control frame. The state kept between calls covers the
 * current frame and any message being assembled. Data fragments collect in message_, while control
 * frames that arrive between them fill control_, so message_ is left intact.
 */
#include "message_reader.h"

#include <algorithm>

#include "frame_writer.h"

namespace hallnet {
namespace {

// Opcodes 8 to 15 are control frames.
bool IsControl(std::uint8_t code) { return (code & 0x8) != 0; }

// Used for two- and eight-byte lengths and for close codes; the bytes 0x03 0xE8 give 1000.
std::uint64_t ReadBigEndian(std::string_view bytes) {
  std::uint64_t value = 0;
  for (char c : bytes) value = (value << 8) | static_cast<unsigned char>(c);
  return value;
}

bool ValidCloseCode(std::uint64_t code) {
  if (code >= 3000 && code <= 4999) return true;
  // 1004 is reserved; 1005, 1006 and 1015 only ever stand for what a close lacked, never go on
  // the wire.
  return code >= 1000 && code <= 1014 && code != 1004 && code != 1005 && code != 1006;
}

// A close payload is empty, or a valid code followed by a UTF-8 reason.
MessageReader::Result CheckClosePayload(std::string_view payload) {
  if (payload.empty()) return MessageReader::Result::Ready;
  // A single byte cannot hold the two-byte code.
  if (payload.size() == 1 || !ValidCloseCode(ReadBigEndian(payload.substr(0, 2)))) {
    return MessageReader::Result::ProtocolError;
  }
  return IsValidUtf8(payload.substr(2)) ? MessageReader::Result::Ready : MessageReader::Result::InvalidText;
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
    // A continuation must follow an unfinished message, and a new text or binary frame must not;
    // either mismatch is an error.
    if (continuation != inMessage_) return Result::ProtocolError;
  }
  // A length of 126 means a 16-bit length follows, and 127 a 64-bit one. For example, 0x7E
  // followed by 0x01 0x00 gives 256.
  std::size_t extra = shortLength == 126 ? 2 : shortLength == 127 ? 8 : 0;
  if (input.size() < 2 + extra) return Result::NeedMore;
  std::uint64_t length = extra == 0 ? shortLength : ReadBigEndian(input.substr(2, extra));
  // The top bit of a 64-bit length must be zero.
  if (length >> 63) return Result::ProtocolError;
  if (!IsControl(code)) {
    std::uint64_t held = inMessage_ ? message_.size() : 0;
    // Written as a subtraction so that held plus length cannot overflow. With a limit of 1000 and
    // 900 bytes held, a 200-byte fragment gives TooLarge.
    if (length > maxMessageSize_ - held) return Result::TooLarge;
    if (!inMessage_) {
      inMessage_ = true;
      messageOpcode_ = code;
      message_.clear();
      text_ = Utf8Validator();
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

bool MessageReader::TakePayload(std::string_view bytes) {
  frameRemaining_ -= bytes.size();
  if (IsControl(frameOpcode_)) {
    control_.append(bytes);
    return true;
  }
  message_.append(bytes);
  // Binary payloads are not checked. Text fails as soon as the validator rejects a byte, before
  // the rest arrives.
  return messageOpcode_ != opcode::kText || text_.Feed(bytes);
}

MessageReader::Result MessageReader::FinishFrame(Incoming& incoming) {
  if (IsControl(frameOpcode_)) {
    if (frameOpcode_ == opcode::kClose) {
      Result close = CheckClosePayload(control_);
      if (close != Result::Ready) return close;
    }
    incoming.opcode = frameOpcode_;
    incoming.payload = std::move(control_);
    control_.clear();
    return Result::Ready;
  }
  // A code point cut short at the end of the last fragment.
  if (messageOpcode_ == opcode::kText && !text_.Complete()) return Result::InvalidText;
  incoming.opcode = messageOpcode_;
  incoming.payload = std::move(message_);
  message_.clear();
  inMessage_ = false;
  return Result::Ready;
}

MessageReader::Result MessageReader::Next(std::string_view& input, Incoming& incoming) {
  for (;;) {
    if (!inFrame_) {
      Result header = ReadHeader(input);
      if (header != Result::Ready) return header;
    }
    // Takes no more than the frame still owes, so the bytes of the next frame stay in input.
    auto take = static_cast<std::size_t>(std::min<std::uint64_t>(frameRemaining_, input.size()));
    bool valid = TakePayload(input.substr(0, take));
    input.remove_prefix(take);
    if (!valid) return Result::InvalidText;
    // Input ran out mid-payload. The header is already consumed, so the next call resumes the
    // payload with inFrame_ still set.
    if (frameRemaining_ > 0) return Result::NeedMore;
    inFrame_ = false;
    // A fragment that is not the last: the message goes on in the next frame.
    if (!IsControl(frameOpcode_) && !frameFinal_) continue;
    return FinishFrame(incoming);
  }
}

}  // namespace hallnet
