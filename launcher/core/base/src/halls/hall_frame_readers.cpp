/*
 * Cuts a hall link's byte stream into frames, either by a delimiter byte or by a length in a
 * fixed-size header, keeping partial frames in pending_ between Feed calls.
 */
#include "core/base/halls/hall_frame_readers.h"

#include <utility>

namespace GAMELAUNCHER {
namespace {

// Bytes b0 to b3 at offset give b0 | b1<<8 | b2<<16 | b3<<24, so 10 00 00 00 gives 16; Feed calls
// this only once a whole header is held.
std::uint32_t ReadLittleEndian32(const std::string& bytes, std::size_t offset) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
  }
  return value;
}

}  // namespace

DelimitedFrameReader::DelimitedFrameReader(char delimiter, std::size_t maxFrame)
    : delimiter_(delimiter), maxFrame_(maxFrame) {}

HallFrames DelimitedFrameReader::Feed(std::string_view bytes) {
  HallFrames result;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find(delimiter_);
    const std::string_view part = bytes.substr(0, end);
    // With maxFrame 4, "abc" then "de\t" gives 3 + 2 = 5, so the frame is dropped up to its
    // delimiter; "ab" then "cd\t" gives "abcd".
    if (!skipping_ && pending_.size() + part.size() > maxFrame_) {
      pending_.clear();
      skipping_ = true;
      result.oversized = true;
    }
    if (!skipping_) pending_.append(part);
    if (end == std::string_view::npos) break;
    if (!skipping_) result.frames.push_back(std::move(pending_));
    pending_.clear();
    skipping_ = false;
    bytes.remove_prefix(end + 1);
  }
  return result;
}

LengthHeaderFrameReader::LengthHeaderFrameReader(LengthHeaderLayout layout) : layout_(layout) {}

HallFrames LengthHeaderFrameReader::Feed(std::string_view bytes) {
  HallFrames result;
  pending_.append(bytes);
  while (pending_.size() >= layout_.headerSize) {
    const std::uint32_t body = ReadLittleEndian32(pending_, layout_.lengthOffset);
    if (body > layout_.maxBody) {
      pending_.clear();
      result.oversized = true;
      break;
    }
    // With headerSize 8 and a length of 16 the frame is 24 bytes; with 20 held it waits for more.
    const std::size_t frame = layout_.headerSize + body;
    if (pending_.size() < frame) break;
    result.frames.push_back(pending_.substr(0, frame));
    pending_.erase(0, frame);
  }
  return result;
}

}  // namespace GAMELAUNCHER
