#include "websocket_session.h"

#include <cstdint>
#include <utility>

#include "frame_writer.h"
#include "handshake.h"

namespace hallnet {
namespace {

// Fails the connection: tell the server why, when we still may, and end the link.
void Fail(Link& link, std::uint16_t code, Status status) {
  if (!link.closeSent) link.closeSent = AppendClientFrame(link.out, opcode::kClose, ClosePayload(code));
  link.End(status);
}

void HandleIncoming(PendingEvents& events, Link& link, Incoming& incoming, Clock::time_point closeDeadline) {
  switch (incoming.opcode) {
    case opcode::kText:
    case opcode::kBinary: {
      EventData data;
      data.opcode = static_cast<Opcode>(incoming.opcode);
      events.Add(link, Event::WsMessage, data, std::move(incoming.payload));
      break;
    }
    case opcode::kPing:
      if (!link.closeSent && link.MakeRoom(ClientFrameSize(incoming.payload.size()))) {
        AppendClientFrame(link.out, opcode::kPong, incoming.payload);
      }
      break;
    case opcode::kClose:
      link.closeReceived = true;
      // Answer with the server's code; the server then closes the TCP connection.
      if (!link.closeSent) SendClose(link, std::string_view(incoming.payload).substr(0, 2), closeDeadline);
      break;
    default:  // an unasked pong
      break;
  }
}

// True once the server accepted the upgrade; the bytes after its answer are frames.
bool ReadUpgradeAnswer(PendingEvents& events, Link& link) {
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
  events.Add(link, Event::WsOpen);
  return true;
}

}  // namespace

void SendClose(Link& link, std::string_view payload, Clock::time_point deadline) {
  link.closeSent = AppendClientFrame(link.out, opcode::kClose, payload);
  if (!link.closeSent) return link.End(Status::Closed);
  link.state = LinkState::Closing;
  link.deadline = deadline;
}

void HandleWebSocketInput(PendingEvents& events, Link& link, Clock::time_point closeDeadline) {
  if (link.state == LinkState::Upgrading && !ReadUpgradeAnswer(events, link)) return;
  std::string_view input(link.in);
  Incoming incoming;
  while (!link.ending && !link.closeReceived) {
    switch (link.reader.Next(input, incoming)) {
      case MessageReader::Result::NeedMore:
        link.in.erase(0, link.in.size() - input.size());
        return;
      case MessageReader::Result::Ready:
        HandleIncoming(events, link, incoming, closeDeadline);
        break;
      case MessageReader::Result::ProtocolError:
        Fail(link, close_code::kProtocolError, Status::ProtocolError);
        break;
      case MessageReader::Result::TooLarge:
        Fail(link, close_code::kTooLarge, Status::TooLarge);
        break;
      case MessageReader::Result::InvalidText:
        Fail(link, close_code::kInvalidData, Status::InvalidText);
        break;
    }
  }
  // The link is failing, or the server sent its close frame: nothing after that counts.
  link.in.clear();
}

Status WebSocketEndOfStream(const Link& link) {
  if (link.state == LinkState::Upgrading) return Status::HandshakeFailed;
  if (link.closeReceived) return Status::Closed;
  return link.reader.Midway() || !link.in.empty() ? Status::Truncated : Status::Closed;
}

}  // namespace hallnet
