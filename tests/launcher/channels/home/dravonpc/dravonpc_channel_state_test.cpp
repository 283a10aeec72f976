// The Dravon PC hall channel's state: what it inherits runs as the common suite; here, its command
// line and its link's frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "channels/home/dravonpc/dravonpc_args.h"
#include "channels/home/dravonpc/dravonpc_channel_state.h"
#include "channels/home/dravonpc/dravonpc_frames.h"
#include "kit/common_channel_state_suite.h"

namespace kit {

// The suite's states take a hall line; no hall listens on port 1, the link just closes. The
// window stays hidden whatever custom.dat says.
template <>
struct ChannelStateStart<GAMELAUNCHER::DravonPcChannelState> {
  static constexpr bool readsVisible = false;
  static bool Init(GAMELAUNCHER::DravonPcChannelState& state, std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    state.UseCommandLine(L"dvLauncher.exe port=1");
    return state.Init(nullptr, std::move(config));
  }
};

template <>
inline constexpr int kFixedWndVisible<GAMELAUNCHER::DravonPcChannelState> = 0;

INSTANTIATE_TYPED_TEST_SUITE_P(DravonPc, InheritedChannelBehaviour, GAMELAUNCHER::DravonPcChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

constexpr char kFramesKey[] = "k3Yp8Wq2Zr6Tn1Lb";

TEST(ParseDravonPcArgs, TakesThePortAndAnAltIndexOfZeroToNinetyNine) {
  struct LineCase {
    const char* name;
    const wchar_t* line;
    bool enough;
    const wchar_t* port;
    int alt;
  };
  const LineCase cases[] = {
      {"port and alt 99", L"x.exe port=5 gamealttag=99", true, L"5", 99},
      {"alt 100 ignored", L"x.exe port=5 gamealttag=100", true, L"5", 0},
      {"alt -1 ignored", L"x.exe port=5 gamealttag=-1", true, L"5", 0},
      {"alt not a number ignored", L"x.exe port=5 gamealttag=7a", true, L"5", 0},
      {"a later port wins", L"x.exe port=5 port=6", true, L"6", 0},
      {"an empty port", L"x.exe port=", true, L"", 0},
      {"nothing after the program", L"x.exe", false, L"", 0},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const DravonPcArgs args = ParseDravonPcArgs(c.line);
    EXPECT_EQ(args.enoughEntries, c.enough);
    EXPECT_EQ(args.port, c.port);
    EXPECT_EQ(args.gameAltIndex, c.alt);
  }
}

TEST(DravonPcFrames, EnciphersOnlyWithAKeyAndReadsBothFormsBack) {
  const std::string json = R"({"msg_id":2,"op_id":"3604"})";
  struct FrameCase {
    const char* name;
    std::uint32_t flags;
    const char* key;
    std::uint32_t sentFlags;
  };
  const FrameCase cases[] = {
      {"asked, no key yet: plain, flag cleared", 16, "", 0},
      {"asked with the key: enciphered", 16, kFramesKey, 16},
      {"the first frame: plain", 1, kFramesKey, 1},
  };
  for (const FrameCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string frame = EncodeDravonPcFrame(json, c.flags, c.key);
    const DravonPcFrame read = DecodeDravonPcFrame(frame, c.key);
    EXPECT_EQ(read.version, kDravonPcVersion);
    EXPECT_EQ(read.flags, c.sentFlags);
    EXPECT_EQ(read.text, json);
    EXPECT_EQ(frame.find(json) == std::string::npos, c.sentFlags == 16);
  }
}

TEST(DravonPcFrames, ABodyPastTheBoundIsNotFramed) {
  EXPECT_TRUE(EncodeDravonPcFrame(std::string(0xA00001, 'x'), 1, "").empty());
  EXPECT_FALSE(EncodeDravonPcFrame(std::string(0xA00000, 'x'), 1, "").empty());
}

}  // namespace
}  // namespace GAMELAUNCHER
