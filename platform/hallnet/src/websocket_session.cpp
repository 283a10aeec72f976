#include "websocket_session.h"

#include <cstdint>

#include "frame_writer.h"
#include "handshake.h"

namespace hallnet {
namespace {

bool ValidCloseCode(std::uint16_t code) {
  if (code >= 3000 && code <= 4999) return true;
  // 1004 is reserved; 1005 and 1006 only ever stand for a missing code, never go on the wire.
  return code >= 1000 && code <= 1014 && code != 1004 && code != 1005 && code != 1006;
}

// Fails the connection: tell the server why, when we still may, and end the link.
void Fail(Link& link, std::uint16_t code, Status status) {
  if (!link.closeSent) link.closeSent = AppendClientFrame(link.out, opcode::kClose, ClosePayload(code));
  link.End(status);
}

void ReceiveClose(Link& link, const std::string& payload, Clock::time_point closeDeadline) {
  if (payload.size() == 1) return Fail(link, close_code::kProtocolError, Status::ProtocolError);
  if (payload.size() >= 2) {
    auto code = static_cast<std::uint16_t>((static_cast<unsigned char>(payload[0]) << 8) |
                                           static_cast<unsigned char>(payload[1]));
    if (!ValidCloseCode(code)) return Fail(link, close_code::kProtocolError, Status::ProtocolError);
  }
  link.closeReceived = true;
  // Answer with the server's code; the server then closes the TCP connection.
  if (!link.closeSent) SendClose(link, std::string_view(payload).substr(0, 2), closeDeadline);
}

void HandleIncoming(Manager& manager, Link& link, const Incoming& incoming, Clock::time_point closeDeadline) {
  switch (incoming.opcode) {
    case opcode::kText:
    case opcode::kBinary: {
      EventData data;
      data.opcode = static_cast<Opcode>(incoming.opcode);
      data.message = incoming.payload;
      Deliver(manager, link, Event::WsMessage, data);
      break;
    }
    case opcode::kPing:
      if (!link.closeSent) AppendClientFrame(link.out, opcode::kPong, incoming.payload);
      break;
    case opcode::kClose:
      ReceiveClose(link, incoming.payload, closeDeadline);
      break;
    default:  // an unasked pong
      break;
  }
}

// True once the server accepted the upgrade; the bytes after its answer are frames.
bool ReadUpgradeAnswer(Manager& manager, Link& link) {
  std::size_t answerLength = 0;
  switch (CheckUpgradeAnswer(link.in, link.key, answerLength)) {
    case UpgradeAnswer::Incomplete:
      return false;
    case UpgradeAnswer::Rejected:
      link.End(Status::HandshakeFailed);
      return false;
    case UpgradeAnswer::Accepted:
      break;
  }
  link.in.erase(0, answerLength);
  link.state = LinkState::Open;
  EventData data;
  Deliver(manager, link, Event::WsOpen, data);
  return true;
}

}  // namespace

void SendClose(Link& link, std::string_view payload, Clock::time_point deadline) {
  link.closeSent = AppendClientFrame(link.out, opcode::kClose, payload);
  if (!link.closeSent) return link.End(Status::Closed);
  link.state = LinkState::Closing;
  link.deadline = deadline;
}

void HandleWebSocketInput(Manager& manager, Link& link, Clock::time_point closeDeadline) {
  if (link.state == LinkState::Upgrading && !ReadUpgradeAnswer(manager, link)) return;
  std::string_view input(link.in);
  Incoming incoming;
  while (!link.ending && !link.closeReceived) {
    MessageReader::Result result = link.reader.Next(input, incoming);
    if (result == MessageReader::Result::NeedMore) break;
    if (result == MessageReader::Result::ProtocolError) {
      Fail(link, close_code::kProtocolError, Status::ProtocolError);
    } else if (result == MessageReader::Result::TooLarge) {
      Fail(link, close_code::kTooLarge, Status::TooLarge);
    } else {
      HandleIncoming(manager, link, incoming, closeDeadline);
    }
  }
  // After the server's close frame nothing it sends counts.
  link.in.erase(0, link.closeReceived ? link.in.size() : link.in.size() - input.size());
}

Status WebSocketEndOfStream(const Link& link) {
  if (link.state == LinkState::Upgrading) return Status::HandshakeFailed;
  if (link.closeReceived) return Status::Closed;
  return link.reader.Midway() || !link.in.empty() ? Status::Truncated : Status::Closed;
}

}  // namespace hallnet
