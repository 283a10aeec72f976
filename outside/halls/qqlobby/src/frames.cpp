/*
 * Encodes the WebSocket frames the lobby sends and decodes a client's frames into ClientItems.
 * FrameReader::Next takes whole frames from a byte buffer and returns nothing while a frame is
 * incomplete. It unmasks each payload, joins fragments into one message within a size limit, and
 * checks the UTF-8 of texts and close reasons. A fault ends the reader: every later Next returns
 * nothing.
 */
#include "frames.h"

#include "text_bytes.h"

namespace qqlobby {
namespace {

constexpr size_t kMaxControlPayload = 125;

// Any code outside 1000–1003, 1007–1011 and 3000–4999, such as 1005 or 2000, is a protocol error.
bool CloseCodeOnTheWire(int code) {
  return (code >= 1000 && code <= 1003) || (code >= 1007 && code <= 1011) || (code >= 3000 && code <= 4999);
}

}  // namespace

std::string EncodeFrame(Opcode opcode, std::string_view payload) {
  // The final bit is always set, so every message the lobby sends goes as one unmasked frame.
  std::string frame(1, static_cast<char>(0x80 | opcode));
  const std::uint64_t size = payload.size();
  int lengthBytes = 0;
  // Lengths under 126 fit in the second byte. Then 126 plus 2 big-endian bytes covers up to 65535,
  // and 127 plus 8 bytes covers more. A 300-byte payload gives 0x7E 0x01 0x2C after the first
  // byte.
  if (size < 126) {
    frame.push_back(static_cast<char>(size));
  } else if (size <= 0xFFFF) {
    frame.push_back(static_cast<char>(126));
    lengthBytes = 2;
  } else {
    frame.push_back(static_cast<char>(127));
    lengthBytes = 8;
  }
  for (int i = lengthBytes - 1; i >= 0; --i) frame.push_back(static_cast<char>((size >> (8 * i)) & 0xFF));
  return frame.append(payload);
}

std::string ClosePayload(int code, std::string_view reason) {
  // The code goes first as two big-endian bytes: 1000 becomes 0x03 0xE8.
  std::string payload{static_cast<char>((code >> 8) & 0xFF), static_cast<char>(code & 0xFF)};
  return payload.append(reason);
}

std::optional<ClientItem> FrameReader::Fault(int code, std::string reason) {
  // ended_ makes every later Next return nothing, so the stream is never read past a fault.
  ended_ = true;
  ClientItem item;
  item.kind = ClientItem::Kind::Fault;
  item.code = code;
  item.data = std::move(reason);
  return item;
}

std::optional<ClientItem> FrameReader::OnClose(const std::string& payload) {
  // A close payload is either empty or at least two bytes holding the code. An empty payload gives
  // a Close item with no code read.
  if (payload.size() == 1) return Fault(kCloseProtocolError, "a close frame of one byte");
  ClientItem item;
  item.kind = ClientItem::Kind::Close;
  if (payload.size() >= 2) {
    item.code = (static_cast<unsigned char>(payload[0]) << 8) | static_cast<unsigned char>(payload[1]);
    if (!CloseCodeOnTheWire(item.code)) return Fault(kCloseProtocolError, "close code " + std::to_string(item.code));
    item.data = payload.substr(2);
    if (!IsUtf8(item.data)) return Fault(kCloseInvalidText, "a close reason that is not UTF-8");
  }
  ended_ = true;
  return item;
}

std::optional<ClientItem> FrameReader::Next(std::string& buffer) {
  // Two bytes is the shortest header; with fewer, the buffer waits for more data.
  while (!ended_ && buffer.size() >= 2) {
    const auto first = static_cast<unsigned char>(buffer[0]);
    const auto second = static_cast<unsigned char>(buffer[1]);
    const bool final = (first & 0x80) != 0;
    const auto opcode = static_cast<Opcode>(first & 0x0F);
    if ((first & 0x70) != 0) return Fault(kCloseProtocolError, "reserved bits set");
    // Client frames must be masked; the 4-byte mask key follows the length bytes.
    if ((second & 0x80) == 0) return Fault(kCloseProtocolError, "an unmasked frame");
    const bool control = (opcode & 0x08) != 0;
    if (opcode != kContinuation && opcode != kText && opcode != kBinary && opcode != kClose && opcode != kPing &&
        opcode != kPong)
      return Fault(kCloseProtocolError, "opcode " + std::to_string(opcode));
    size_t header = 2;
    std::uint64_t size = second & 0x7F;
    // 126 means a 2-byte length and 127 an 8-byte one, read big-endian once those bytes have
    // arrived.
    if (size >= 126) {
      header += size == 126 ? 2 : 8;
      if (buffer.size() < header) return std::nullopt;
      size = 0;
      for (size_t i = 2; i < header; ++i) size = (size << 8) | static_cast<unsigned char>(buffer[i]);
    }
    // Control frames may come between fragments, but they cannot be fragmented themselves or
    // exceed 125 bytes.
    if (control && (!final || size > kMaxControlPayload))
      return Fault(kCloseProtocolError, "a control frame fragmented or over 125 bytes");
    // A fragment is checked against the room left for the message, so fragments are limited
    // together: with a maximum of 10 and 6 bytes held, a 5-byte fragment faults. message_ never
    // exceeds maxMessage_, so the subtraction cannot wrap.
    if (!control && size > maxMessage_ - (fragmented_ ? message_.size() : 0))
      return Fault(kCloseTooLarge, "a message over " + std::to_string(maxMessage_) + " bytes");
    // Nothing is erased until the whole frame is there, so a partial frame stays in the buffer for
    // the next call.
    if (buffer.size() < header + 4 + size) return std::nullopt;
    std::string payload = buffer.substr(header + 4, static_cast<size_t>(size));
    // Payload byte i is XORed with mask byte i mod 4.
    for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(payload[i] ^ buffer[header + i % 4]);
    buffer.erase(0, header + 4 + static_cast<size_t>(size));

    // Close and other control frames are handled before the fragment check, so they can arrive
    // while a message is still open.
    if (opcode == kClose) return OnClose(payload);
    if (control) {
      ClientItem item;
      item.kind = opcode == kPing ? ClientItem::Kind::Ping : ClientItem::Kind::Pong;
      item.data = std::move(payload);
      return item;
    }
    // A continuation is valid only while a message is open, and a new text or binary frame only
    // when none is.
    if ((opcode == kContinuation) != fragmented_.has_value())
      return Fault(kCloseProtocolError,
                   fragmented_ ? "a new message before the last one ended" : "a continuation of nothing");
    // The opcode of the first fragment is kept, and the finished message carries it.
    if (opcode != kContinuation) fragmented_ = opcode;
    message_ += payload;
    // After a non-final fragment the loop reads the next frame from the same buffer.
    if (!final) continue;
    ClientItem item;
    item.opcode = *fragmented_;
    item.data = std::move(message_);
    message_.clear();
    fragmented_.reset();
    // UTF-8 is checked on the whole message, because a character may be split across fragments.
    if (item.opcode == kText && !IsUtf8(item.data)) return Fault(kCloseInvalidText, "a text that is not UTF-8");
    return item;
  }
  return std::nullopt;
}

}  // namespace qqlobby
