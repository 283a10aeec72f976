// The DMM lobby channel's state: what it inherits runs as the common suite; here, its command line,
// the game's parameters, the purchase ask and pay results as boxes, and what it drops.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "channels/store/dmm/dmm_args.h"
#include "channels/store/dmm/dmm_lobby_channel_state.h"
#include "channels/store/dmm/dmm_pay_ask.h"
#include "core/base/json/json_text.h"
#include "kit/common_channel_state_suite.h"
#include "kit/log_text.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"

namespace kit {

// This tells the common channel-state suite how to start the DMM state. It hands over a command
// line with both slashed names before Init, so the state has the arguments it parses.
template <>
struct ChannelStateStart<GAMELAUNCHER::DmmLobbyChannelState> {
  static constexpr bool readsVisible = false;
  static bool Init(GAMELAUNCHER::DmmLobbyChannelState& state, std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    state.UseCommandLine(L"dvLauncher.exe /viewer_id=1 /onetime_token=t");
    return state.Init(nullptr, std::move(config));
  }
};

// Runs the shared typed suite of inherited behaviour on the DMM state.
INSTANTIATE_TYPED_TEST_SUITE_P(DmmLobby, InheritedChannelBehaviour, GAMELAUNCHER::DmmLobbyChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

// A distinctive token, so that a search of the log can tell whether it leaked.
constexpr char kDmmStateToken[] = "DMM-ONETIME-9d2c";

// Both names need their leading "/" and are matched case-sensitively. Empty values are accepted,
// and a repeated name keeps its later value. A single entry gives kTooFew, while a missing slash
// or other case gives kMissing. On any fault both values are expected to stay empty.
TEST(DmmArgs, NeedsBothSlashedNames) {
  struct Case {
    const char* name;
    const wchar_t* line;
    ChannelArgsFault fault;
    const wchar_t* viewer;
    const wchar_t* token;
  } cases[] = {
      {"both", L"dv.exe /viewer_id=123 /onetime_token=tok", ChannelArgsFault::kNone, L"123", L"tok"},
      {"empty values count", L"dv.exe /viewer_id= /onetime_token=", ChannelArgsFault::kNone, L"", L""},
      {"a later entry wins", L"dv.exe /viewer_id=1 /onetime_token=a /viewer_id=2", ChannelArgsFault::kNone, L"2", L"a"},
      {"one entry", L"dv.exe /viewer_id=123", ChannelArgsFault::kTooFew, L"", L""},
      {"without the slash", L"dv.exe viewer_id=123 onetime_token=tok", ChannelArgsFault::kMissing, L"", L""},
      {"another case", L"dv.exe /Viewer_id=123 /onetime_token=tok", ChannelArgsFault::kMissing, L"", L""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ChannelArgsResult<DmmArgs> parsed = ParseDmmArgs(c.line);
    EXPECT_EQ(parsed.fault, c.fault);
    EXPECT_EQ(parsed.args.viewerId, c.viewer);
    EXPECT_EQ(parsed.args.onetimeToken, c.token);
  }
}

// DmmPayAskPoints gives the first "|" field only when there are exactly two fields and the first
// is not empty. So "100|" gives "100", while "100|x|y", "100", "|x" and "" give "".
TEST(DmmPayAsk, PointsComeOnlyFromTwoFieldsWithAFirstOne) {
  struct Case {
    const char* params;
    const char* points;
  } cases[] = {
      {"100|https%3A%2F%2Fgame.test%2Fitem", "100"},
      {"100|", "100"},
      {"100|x|y", ""},
      {"100", ""},
      {"|x", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(DmmPayAskPoints(c.params), c.points) << c.params;
}

// The fixture writes empty custom data and sends the log to a file in the temporary world, so
// tests can read it back. It gives the state its command line before any test calls Init. The
// destructor uninits the state and then stops the file log.
class DmmLobbyStateTest : public testing::Test {
 protected:
  DmmLobbyStateTest() {
    place.WriteCustomData("{}");
    InitLog(true, true, Utf8ToWide(logPath).c_str());
    state.UseCommandLine(Utf8ToWide(std::string("dvLauncher.exe /viewer_id=123 /onetime_token=") + kDmmStateToken));
  }
  ~DmmLobbyStateTest() override {
    state.Uninit();
    InitLog(true, false, nullptr);
  }

  kit::ChannelStateWorld place;
  const std::string logPath = place.world.Path("launcher.log");
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  // Built from place's parts, so place must stay declared above it, because members are
  // initialised in declaration order.
  DmmLobbyChannelState state{place.Parts()};
};

TEST_F(DmmLobbyStateTest, TheGameGetsTheViewerAndTokenButTheLogNeverTheToken) {
  // The game's parameters carry the viewer id, the raw token and "dmmgame". None of the other
  // channels' keys may appear.
  ASSERT_TRUE(state.Init(nullptr, config));
  Json::Value params;
  ASSERT_TRUE(ParseJsonObject(state.BuildGameParams(), params));
  EXPECT_EQ(params["viewer_id"].asString(), "123");
  EXPECT_EQ(params["onetime_token"].asString(), kDmmStateToken);
  EXPECT_EQ(params["pf"].asString(), "dmmgame");
  for (const char* absent : {"op_app_key", "user_id", "user_key", "pf_key", "op_game_name", "qq_sandbox"}) {
    EXPECT_FALSE(params.isMember(absent)) << absent;
  }
  // The args line must reach the log, but the token never may.
  const std::string log = kit::LogTextOf(logPath);
  EXPECT_NE(log.find("[dmm lobby channel] handle args:"), std::string::npos);
  EXPECT_EQ(log.find(kDmmStateToken), std::string::npos);
}

// OnAction is expected to report the hardware and then start the program, with no other host call.
TEST_F(DmmLobbyStateTest, StartsTheProgramAtOnce) {
  ASSERT_TRUE(state.Init(nullptr, config));
  state.OnAction();
  EXPECT_EQ(place.host.calls, (std::vector<std::string>{"ReportHardwareInfo", "StartProgram"}));
}

// Every purchase ask asks the player; one without its two fields, or without points, shows the
// points as empty brackets.
TEST_F(DmmLobbyStateTest, EveryAskAsksThePlayerWithThePointsItNames) {
  ASSERT_TRUE(state.Init(nullptr, config));
  struct Case {
    const char* params;
    const wchar_t* content;
  } cases[] = {
      {"100|https%3A%2F%2Fgame.test", L"Purchase with [100] DMM points?"},
      {"100|x|y", L"Purchase with [] DMM points?"},
      {"|x", L"Purchase with [] DMM points?"},
      {"100", L"Purchase with [] DMM points?"},
      {"", L"Purchase with [] DMM points?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params);
    // Cleared so that each case counts only the box its own ask shows.
    place.host.boxes.clear();
    // Every ask shows exactly one modal two-button box. When DmmPayAskPoints gives "", the
    // brackets are left empty rather than the ask being dropped.
    state.HandleAcMsg("pay_ask", c.params);
    ASSERT_EQ(place.host.boxes.size(), 1u);
    const kit::ShownBox& box = place.host.boxes[0];
    EXPECT_TRUE(box.modal);
    EXPECT_EQ(box.skin, L"XML_MSGBOX2");
    EXPECT_EQ(box.content, c.content);
    EXPECT_EQ(box.applyText, L"OK");
  }
}

TEST_F(DmmLobbyStateTest, PayResultsShowTheirBoxes) {
  ASSERT_TRUE(state.Init(nullptr, config));
  // The fail box is modal, while the success box is not and uses the one-button skin. The boxes
  // appear in call order.
  state.OnPayFail();
  state.OnPaySuccess();
  ASSERT_EQ(place.host.boxes.size(), 2u);
  EXPECT_TRUE(place.host.boxes[0].modal);
  EXPECT_EQ(place.host.boxes[0].content, L"cause:Insufficient DMM points. Go to recharge?");
  EXPECT_FALSE(place.host.boxes[1].modal);
  EXPECT_EQ(place.host.boxes[1].content, L"payment successful");
  EXPECT_EQ(place.host.boxes[1].skin, L"XML_MSGBOX");
}

// The lobby's requests have no lobby here; other pages open only as web addresses, as given or
// decoded once. Each text goes in the lobby's open mode first, then in the page mode: only the
// second may open it.
TEST_F(DmmLobbyStateTest, LobbyRequestsAreDroppedAndPagesOpenOnlyAsWebAddresses) {
  kit::OpenedUrlLog opened(place.world);
  ASSERT_TRUE(state.Init(nullptr, config));
  // openVip, Pay and OnExitApp are the lobby's requests; here each must show no box and make no
  // host call.
  state.HandleAcMsg("openVip", R"({"level":2})");
  state.Pay(R"({"amount":6})");
  state.OnExitApp();
  EXPECT_TRUE(place.host.boxes.empty());
  EXPECT_TRUE(place.host.calls.empty());
  // Each params text goes to OpenUrl in mode 1 and then mode 2, and the expected address is the
  // only one that may open (nullptr means none). An encoded address is decoded once, while "a%20b"
  // stays as given. A file scheme opens nothing, whether it is plain or escaped.
  opened.ExpectOnlyTheirAddresses(
      [&](const std::string& params) {
        state.OpenUrl(params, 1);
        state.OpenUrl(params, 2);
      },
      {
          {"a web page", R"({"url":"https://dmm.test/a%20b"})", "https://dmm.test/a%20b"},
          {"a fully encoded web page", R"({"url":"https%3A%2F%2Fdmm.test%2Fc%3Fd%3D1"})", "https://dmm.test/c?d=1"},
          {"a file", R"({"url":"file:///etc/passwd"})", nullptr},
          {"an escaped scheme", R"({"url":"file%3A%2F%2F%2Fetc%2Fpasswd"})", nullptr},
      },
      "https://marker.test/");
}

}  // namespace
}  // namespace GAMELAUNCHER
