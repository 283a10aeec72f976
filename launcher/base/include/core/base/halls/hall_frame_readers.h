// Readers that cut the byte stream of a hall link into the hall's frames. TCP keeps no message
// bounds: one read may hold part of a frame, or the end of one and the start of the next, so a
// channel feeds every read to its reader and handles the whole frames it gives back. Each reader
// bounds what it holds, so a hall that never ends a frame cannot grow it without limit.
//
// Threads: a reader belongs to the thread that feeds it (the link's callbacks run on one).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace GAMELAUNCHER {

struct HallFrames {
  std::vector<std::string> frames;  // the frames completed, in order
  bool dropped = false;             // bytes that make no frame were dropped
};

// Frames that each end with one delimiter byte (a TAB after every text, for instance). A
// delimiter right after another ends no frame: an empty frame carries nothing, and a flood of
// delimiters must not become a flood of frames.
class DelimitedFrameReader {
 public:
  // maxFrame: the most bytes of one frame, delimiter not counted.
  DelimitedFrameReader(char delimiter, std::size_t maxFrame);

  // The frames, without their delimiter, that these bytes complete. A frame that passes maxFrame
  // is dropped up to its delimiter; the frames after it are read as usual.
  HallFrames Feed(std::string_view bytes);

 private:
  const char delimiter_;
  const std::size_t maxFrame_;
  std::string pending_;
  bool skipping_ = false;  // inside an oversized frame, until its delimiter
};

// Frames of a header of fixed size, starting with a 32-bit version and holding the body's length,
// both little-endian, then the body.
struct LengthHeaderLayout {
  std::size_t headerSize;
  std::size_t lengthOffset;  // where in the header the length lies; its 4 bytes end within it
  std::uint32_t maxBody;
  std::uint32_t version;  // the first 4 bytes of every header
};

class LengthHeaderFrameReader {
 public:
  explicit LengthHeaderFrameReader(LengthHeaderLayout layout);

  // The frames, header and body, that these bytes complete. A header of another version, or one
  // announcing more than maxBody, leaves no way to find the next frame: when it began in an
  // earlier read, what is held from there is dropped and this read is read afresh; when it began
  // in this read, the rest of the read is dropped and reading starts again with the next one.
  HallFrames Feed(std::string_view bytes);

  // The frame that began in the last read fed and runs past its end: its header and the body as
  // far as it came. Empty when there is none (nothing held, or what is held began earlier). Valid
  // until the next call.
  std::string_view CutShort() const;
  // Forgets what is held: the caller took the cut-short frame as it came.
  void DropHeld();

 private:
  bool HeaderValid(std::size_t at) const;

  const LengthHeaderLayout layout_;
  std::string pending_;
  bool heldBeganInLastRead_ = false;
};

}  // namespace GAMELAUNCHER
