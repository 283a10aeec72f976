// The WebSocket frame reader over a server's byte stream: whatever the bytes, it hands out the
// same messages and the same error whether the stream arrives at once or in pieces, and never
// a message above its limit or a control frame above 125 bytes.
//
// Input: one byte choosing the message limit, one byte choosing the piece size, then the stream.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "frame_writer.h"
#include "fuzz_check.h"
#include "message_reader.h"

using fuzz::Require;
using hallnet::Incoming;
using hallnet::MessageReader;

namespace {

constexpr std::size_t kLimits[] = {0, 1, 125, 126, 65535, 65536, 1 << 20, std::numeric_limits<std::size_t>::max()};

struct Outcome {
  std::vector<Incoming> received;
  MessageReader::Result end = MessageReader::Result::NeedMore;
};

void CheckIncoming(const Incoming& incoming, std::size_t limit) {
  namespace op = hallnet::opcode;
  switch (incoming.opcode) {
    case op::kText:
    case op::kBinary:
      Require(incoming.payload.size() <= limit, "a message stays within the limit");
      break;
    case op::kClose:
    case op::kPing:
    case op::kPong:
      Require(incoming.payload.size() <= 125, "a control frame holds at most 125 bytes");
      break;
    default:
      Require(false, "a message or control frame has a known opcode");
  }
}

// Feeds the stream in pieces of the given size (0: all at once), keeping what the reader leaves
// of a header for the next piece, as a connection does.
Outcome Read(std::string_view stream, std::size_t limit, std::size_t pieceSize) {
  MessageReader reader(limit);
  Outcome outcome;
  std::string pending;
  std::size_t offset = 0;
  while (offset < stream.size()) {
    std::size_t take = pieceSize == 0 ? stream.size() - offset : std::min(pieceSize, stream.size() - offset);
    pending.append(stream.substr(offset, take));
    offset += take;
    std::string_view input(pending);
    for (;;) {
      Incoming incoming;
      MessageReader::Result result = reader.Next(input, incoming);
      if (result == MessageReader::Result::Ready) {
        CheckIncoming(incoming, limit);
        outcome.received.push_back(std::move(incoming));
        continue;
      }
      if (result != MessageReader::Result::NeedMore) {
        outcome.end = result;
        return outcome;
      }
      Require(input.size() < 10, "only a partial frame header is left unread");
      break;
    }
    pending = std::string(input);
  }
  return outcome;
}

bool SameMessages(const std::vector<Incoming>& a, const std::vector<Incoming>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].opcode != b[i].opcode || a[i].payload != b[i].payload) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::size_t limit = kLimits[data[0] % (sizeof kLimits / sizeof kLimits[0])];
  const std::size_t pieceSize = data[1] % 32;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 2, size - 2);

  Outcome whole = Read(stream, limit, 0);
  Outcome pieces = Read(stream, limit, pieceSize == 0 ? 1 : pieceSize);
  Require(whole.end == pieces.end, "pieces end the same way as the whole stream");
  Require(SameMessages(whole.received, pieces.received), "pieces give the same messages as the whole stream");
  return 0;
}
