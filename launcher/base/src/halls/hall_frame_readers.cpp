/*
 * Splits a byte stream that arrives in arbitrary pieces into whole frames, either by a delimiter
 * byte or by a little-endian length header. Each reader keeps its unfinished tail in pending_
 * between Feed calls. Each Feed returns the finished frames and a flag for whether any bytes were
 * discarded. The header reader also remembers whether its held tail began in the latest read, so
 * CutShort can show it and DropHeld can discard it.
 */
#include "core/base/halls/hall_frame_readers.h"

#include <utility>

namespace GAMELAUNCHER {
namespace {

// Assembles four bytes low byte first: 01 02 00 00 gives 0x0201, which is 513. The caller must
// have four bytes from offset onward.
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
    // Once a frame would grow past maxFrame_, its bytes are skipped up to the next delimiter. For
    // example, maxFrame 4 with "abcdef\nxy\n" drops the first part and yields only "xy".
    if (!skipping_ && pending_.size() + part.size() > maxFrame_) {
      pending_.clear();
      skipping_ = true;
      result.dropped = true;
    }
    if (!skipping_) pending_.append(part);
    if (end == std::string_view::npos) break;
    // Empty frames between two adjacent delimiters are not reported.
    if (!skipping_ && !pending_.empty()) result.frames.push_back(std::move(pending_));
    pending_.clear();
    skipping_ = false;
    bytes.remove_prefix(end + 1);
  }
  return result;
}

LengthHeaderFrameReader::LengthHeaderFrameReader(LengthHeaderLayout layout) : layout_(layout) {}

bool LengthHeaderFrameReader::HeaderValid(std::size_t at) const {
  return ReadLittleEndian32(pending_, at) == layout_.version &&
         ReadLittleEndian32(pending_, at + layout_.lengthOffset) <= layout_.maxBody;
}

HallFrames LengthHeaderFrameReader::Feed(std::string_view bytes) {
  HallFrames result;
  const std::size_t readStart = pending_.size();
  pending_.append(bytes);
  std::size_t at = 0;
  while (pending_.size() - at >= layout_.headerSize) {
    // A header failing the version or length check drops data. If that header starts inside bytes
    // held from earlier reads, scanning resumes at the start of this read; otherwise everything
    // from here on is discarded.
    if (!HeaderValid(at)) {
      result.dropped = true;
      if (at < readStart) {
        at = readStart;
        continue;
      }
      at = pending_.size();
      break;
    }
    // The frame length includes the header: headerSize 12 with a length field of 20 makes a
    // 32-byte frame, kept whole with its header.
    const std::size_t frame = layout_.headerSize + ReadLittleEndian32(pending_, at + layout_.lengthOffset);
    if (pending_.size() - at < frame) break;
    result.frames.push_back(pending_.substr(at, frame));
    at += frame;
  }
  pending_.erase(0, at);
  // True only when the held tail starts within this read and already holds a full header.
  heldBeganInLastRead_ = at >= readStart && pending_.size() >= layout_.headerSize;
  return result;
}

std::string_view LengthHeaderFrameReader::CutShort() const {
  return heldBeganInLastRead_ ? std::string_view(pending_) : std::string_view();
}

void LengthHeaderFrameReader::DropHeld() {
  pending_.clear();
  heldBeganInLastRead_ = false;
}

}  // namespace GAMELAUNCHER
