#include "core/base/halls/hall_frame_readers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace GAMELAUNCHER {
namespace {

using Reads = std::vector<std::string>;
using Frames = std::vector<std::string>;

// Feeds the reads in turn; the frames of all of them, and whether any bytes were dropped.
template <typename Reader>
HallFrames FeedAllReads(Reader& reader, const Reads& reads) {
  HallFrames all;
  for (const std::string& read : reads) {
    HallFrames some = reader.Feed(read);
    all.frames.insert(all.frames.end(), some.frames.begin(), some.frames.end());
    all.dropped = all.dropped || some.dropped;
  }
  return all;
}

// The same bytes one at a time: the hardest split there is.
Reads OneByteReads(const Reads& reads) {
  Reads bytes;
  for (const std::string& read : reads) {
    for (char c : read) bytes.emplace_back(1, c);
  }
  return bytes;
}

struct FrameCase {
  const char* name;
  Reads reads;
  Frames frames;
  bool dropped;
};

TEST(HallFrameReaders, DelimitedFramesOverAnySplitOfTheStream) {
  const FrameCase cases[] = {
      {"one frame in one read", {"abc\t"}, {"abc"}, false},
      {"a frame split over reads", {"ab", "c\t"}, {"abc"}, false},
      {"frames merged in one read", {"h\tabc\t"}, {"h", "abc"}, false},
      {"merged and split", {"h\tab", "c\th", "\t"}, {"h", "abc", "h"}, false},
      {"no delimiter yet", {"abc"}, {}, false},
      {"an empty frame carries nothing", {"\t"}, {}, false},
      {"a flood of delimiters", {std::string(1000, '\t'), "ab\t\t", "\tc\t"}, {"ab", "c"}, false},
      {"a frame of the bound", {"12345678\t"}, {"12345678"}, false},
      {"oversized in one read", {"123456789\tok\t"}, {"ok"}, true},
      {"oversized over reads", {"12345", "6789", "0\tok\t"}, {"ok"}, true},
      {"oversized without its end", {"123456789", "abcdefgh"}, {}, true},
  };
  for (const FrameCase& c : cases) {
    DelimitedFrameReader whole('\t', 8);
    const HallFrames result = FeedAllReads(whole, c.reads);
    EXPECT_EQ(result.frames, c.frames) << c.name;
    EXPECT_EQ(result.dropped, c.dropped) << c.name;
    DelimitedFrameReader bytewise('\t', 8);
    EXPECT_EQ(FeedAllReads(bytewise, OneByteReads(c.reads)).frames, c.frames) << c.name << ", byte by byte";
  }
}

// A frame of the PC hall's layout: version, flags and body length, 32 bits little-endian each.
std::string HeaderFrame(std::uint32_t length, const std::string& body, std::uint32_t version = 1000) {
  std::string frame;
  for (std::uint32_t field : {version, 16u, length}) {
    for (int i = 0; i < 4; ++i) frame.push_back(static_cast<char>((field >> (8 * i)) & 0xFF));
  }
  return frame + body;
}

std::string HeaderFrame(const std::string& body) {
  return HeaderFrame(static_cast<std::uint32_t>(body.size()), body);
}

constexpr LengthHeaderLayout kPcLayout{12, 8, 16, 1000};

TEST(HallFrameReaders, LengthHeaderFramesOverAnySplitOfTheStream) {
  const std::string a = HeaderFrame("{\"msg_id\":1}");
  const std::string b = HeaderFrame("{}");
  const std::string bound = HeaderFrame(std::string(16, 'x'));
  const FrameCase cases[] = {
      {"one frame in one read", {a}, {a}, false},
      {"the header split", {a.substr(0, 5), a.substr(5)}, {a}, false},
      {"the body split", {a.substr(0, 14), a.substr(14)}, {a}, false},
      {"frames merged in one read", {a + b}, {a, b}, false},
      {"merged and split", {a + b.substr(0, 13), b.substr(13)}, {a, b}, false},
      {"a header without a body", {HeaderFrame("")}, {HeaderFrame("")}, false},
      {"a body of the bound", {bound}, {bound}, false},
      {"the body not all there", {a.substr(0, a.size() - 1)}, {}, false},
  };
  for (const FrameCase& c : cases) {
    LengthHeaderFrameReader whole(kPcLayout);
    const HallFrames result = FeedAllReads(whole, c.reads);
    EXPECT_EQ(result.frames, c.frames) << c.name;
    EXPECT_EQ(result.dropped, c.dropped) << c.name;
    LengthHeaderFrameReader bytewise(kPcLayout);
    EXPECT_EQ(FeedAllReads(bytewise, OneByteReads(c.reads)).frames, c.frames) << c.name << ", byte by byte";
  }
}

// A header that cannot be one: what was held from an earlier read goes and the read that showed
// it is read afresh; a bad header inside a read takes the rest of that read with it. The next
// read always starts clean.
TEST(HallFrameReaders, LengthHeaderReaderStartsAfreshAfterAHeaderThatCannotBeOne) {
  const std::string a = HeaderFrame("{\"msg_id\":1}");
  const std::string b = HeaderFrame("{}");
  const std::string junk = "\x01\x02\x03\x04\x05";
  const FrameCase cases[] = {
      {"junk, then a frame", {junk, a}, {a}, true},
      {"junk of a whole header, then a frame", {junk + junk + junk, a}, {a}, true},
      {"a trailing byte after a frame, then a frame", {a + "x", b}, {a, b}, true},
      {"junk in front of a frame in one read", {junk + a, b}, {b}, true},
      {"junk after a frame in one read", {a + junk + "1234567", b}, {a, b}, true},
      {"another version", {HeaderFrame(2, "{}", 999), b}, {b}, true},
      {"oversized, then a fresh frame", {HeaderFrame(std::string(17, 'x')), b}, {b}, true},
      {"a length past 2^31", {HeaderFrame(0xFFFFFFFFu, "{}"), b}, {b}, true},
  };
  for (const FrameCase& c : cases) {
    LengthHeaderFrameReader reader(kPcLayout);
    const HallFrames result = FeedAllReads(reader, c.reads);
    EXPECT_EQ(result.frames, c.frames) << c.name;
    EXPECT_EQ(result.dropped, c.dropped) << c.name;
  }
}

// The frame begun in the last read and not ended by it is shown as it came, for a caller that may
// take it whole; one that began in an earlier read is not.
TEST(HallFrameReaders, LengthHeaderReaderShowsTheFrameItsLastReadCutShort) {
  const std::string b = HeaderFrame("{}");
  const std::string longer = HeaderFrame(9, "{}");
  LengthHeaderFrameReader reader(kPcLayout);
  EXPECT_TRUE(reader.Feed(b + longer).frames == Frames{b});
  EXPECT_EQ(reader.CutShort(), longer);
  EXPECT_TRUE(reader.Feed("ab").frames.empty());
  EXPECT_EQ(reader.CutShort(), "") << "a frame begun in an earlier read";
  reader.DropHeld();
  EXPECT_TRUE(reader.Feed(b).frames == Frames{b}) << "dropped, the next read starts clean";
  EXPECT_EQ(reader.CutShort(), "");
  EXPECT_TRUE(reader.Feed(b.substr(0, 5)).frames.empty());
  EXPECT_EQ(reader.CutShort(), "") << "a header not whole is no frame yet";
}

}  // namespace
}  // namespace GAMELAUNCHER
