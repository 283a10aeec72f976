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
  bool oversized = false;           // a frame passed the bound and its bytes were dropped
};

// Frames that each end with one delimiter byte (a TAB after every text, for instance).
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

// Frames of a header of fixed size holding the body's length as a 32-bit little-endian number,
// then the body.
struct LengthHeaderLayout {
  std::size_t headerSize;
  std::size_t lengthOffset;  // where in the header the length lies; its 4 bytes end within it
  std::uint32_t maxBody;
};

class LengthHeaderFrameReader {
 public:
  explicit LengthHeaderFrameReader(LengthHeaderLayout layout);

  // The frames, header and body, that these bytes complete. A header announcing more than
  // maxBody leaves no way to find the next frame in what is held: it is dropped with everything
  // received so far, and reading starts again with the next bytes fed.
  HallFrames Feed(std::string_view bytes);

 private:
  const LengthHeaderLayout layout_;
  std::string pending_;
};

}  // namespace GAMELAUNCHER
