// The 360 game hall channel's state: what it inherits runs as the common suite; here, its command
// line, the game's parameters, the hall's authentication of the game's window with the library
// stand-in, the payment page, the hall reopened at the exit, and the log.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "channels/halls/qihoo360_hall/game_hall360_channel_state.h"
#include "core/base/json/json_text.h"
#include "kit/common_channel_state_suite.h"
#include "kit/hall_stand_ins.h"
#include "kit/log_text.h"
#include "kit/message_pump.h"
#include "kit/opened_url_log.h"
#include "kit/plain_window.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"

namespace kit {

// Tells the inherited suite how to start this state: before Init it gets a line that carries all
// three entries the state requires.
template <>
struct ChannelStateStart<GAMELAUNCHER::GameHall360ChannelState> {
  static constexpr bool readsVisible = false;
  static bool Init(GAMELAUNCHER::GameHall360ChannelState& state, std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    state.UseCommandLine(L"dvLauncher.exe auth_key:k uid:1 extraInfo:x");
    return state.Init(nullptr, std::move(config));
  }
};

// Runs the common channel-state suite against this state, using the start defined above.
INSTANTIATE_TYPED_TEST_SUITE_P(GameHall360, InheritedChannelBehaviour, GAMELAUNCHER::GameHall360ChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

using nlohmann::json;

// These values are distinctive, so a search of the log finds them only if they leaked into it.
constexpr char kHall360AuthKey[] = "AUTHVAL-5f3a";
constexpr char kHall360Extra[] = "EXTRA-77d1";

// The hall's line as these tests use it: uid 42, with the two secrets as the values of auth_key
// and extraInfo.
std::wstring Hall360Line() {
  return Utf8ToWide(std::string("dvLauncher.exe auth_key:") + kHall360AuthKey + " uid:42 extraInfo:" + kHall360Extra);
}

std::uint64_t Hall360WindowNumber(HWND window) {
  return static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(window));
}

class Hall360StateTest : public testing::Test {
 protected:
  // Custom data is written as an empty object before any state is built, and logging then starts
  // into the world's log.
  Hall360StateTest() {
    place.WriteCustomData("{}");
    InitLog(true, true, Utf8ToWide(logPath).c_str());
  }
  // A started state has its launcher window detached and is uninitialised before it is freed;
  // logging is turned off last.
  ~Hall360StateTest() override {
    if (state) {
      state->SetLauncherWnd(nullptr);
      state->Uninit();
    }
    state.reset();
    InitLog(true, false, nullptr);
  }

  // The hall's library beside the launcher, when a script is given, and the state started on the
  // hall's line.
  void Start(const std::optional<std::string>& hallScript = std::string("{}")) {
    // With std::nullopt no library is placed, and the state runs without a hall.
    if (hallScript) kit::PlaceHall360Library(place.exeDir(), *hallScript);
    state = std::make_unique<GameHall360ChannelState>(place.Parts());
    state->UseCommandLine(Hall360Line());
    ASSERT_TRUE(state->Init(nullptr, config));
  }
  std::vector<json> HallCalls() const { return kit::Hall360Record(place.exeDir()); }

  kit::ChannelStateWorld place;
  const std::string logPath = place.world.Path("launcher.log");
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  std::unique_ptr<GameHall360ChannelState> state;
};

TEST_F(Hall360StateTest, CommandLines) {
  // HandleArgs returns true only with code 0. It gives 103 for the two-entry line and 104 when a
  // key has no value or is missing. Colons after the first one stay in the value, a repeated key
  // takes its last value, and extra entries are ignored.
  struct Case {
    const char* name;
    std::wstring line;
    int code;
    const char* userId;
  } cases[] = {
      {"the three values", L"dv.exe auth_key:k1 uid:42 extraInfo:x", 0, "42"},
      {"two entries", L"dv.exe auth_key:k1 uid:42", 103, nullptr},
      {"a value with colons", L"dv.exe auth_key:k1 uid:a:b extraInfo:x", 0, "a:b"},
      {"the last of a key twice", L"dv.exe auth_key:k1 uid:1 extraInfo:x uid:2", 0, "2"},
      {"a key without a colon has no value", L"dv.exe auth_key:k1 uid extraInfo:x", 104, nullptr},
      {"an empty value", L"dv.exe auth_key: uid:42 extraInfo:x", 104, nullptr},
      {"a key missing", L"dv.exe auth_key:k1 uid:42 other:x", 104, nullptr},
      {"an unrelated fourth entry", L"dv.exe auth_key:k1 uid:42 extraInfo:x lang:en", 0, "42"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameHall360ChannelState started(place.Parts());
    started.UseCommandLine(c.line);
    // code starts at -1, which shows that HandleArgs wrote it in every case, 0 included.
    int code = -1;
    EXPECT_EQ(started.HandleArgs(&code, nullptr), c.code == 0);
    EXPECT_EQ(code, c.code);
    // Only accepted lines are started; user_id in the game's parameters shows which value the
    // parsing kept.
    if (!c.userId) continue;
    ASSERT_TRUE(started.Init(nullptr, config));
    Json::Value params;
    ASSERT_TRUE(ParseJsonObject(started.BuildGameParams(), params));
    EXPECT_EQ(params["user_id"].asString(), c.userId);
    started.Uninit();
  }
}

// The line's three values become user_id, user_key and pf_key, pf is fixed as "360game", and the
// config's op_game_name and collect_url pass through to the game.
TEST_F(Hall360StateTest, TheGameGetsThePlayerOfTheLineAndTheCommonKeys) {
  config->opGameName = "Demo";
  config->collectUrl = "https://collect.test/";
  Start();
  Json::Value params;
  ASSERT_TRUE(ParseJsonObject(state->BuildGameParams(), params));
  EXPECT_EQ(params["user_id"].asString(), "42");
  EXPECT_EQ(params["user_key"].asString(), kHall360AuthKey);
  EXPECT_EQ(params["pf_key"].asString(), kHall360Extra);
  EXPECT_EQ(params["pf"].asString(), "360game");
  EXPECT_EQ(params["op_game_name"].asString(), "Demo");
  EXPECT_EQ(params["collect_url"].asString(), "https://collect.test/");
  // Only the type of "test" is checked here, not its value.
  EXPECT_TRUE(params["test"].isInt());
}

TEST_F(Hall360StateTest, StartsTheGameAtOnceWithoutTheUpdateCheck) {
  Start();
  // No progress is shown, and the action goes straight from the hardware report to the program's
  // start, with no update step in between.
  EXPECT_FALSE(state->ShowStartProgress());
  state->OnAction();
  EXPECT_EQ(place.host.calls, (std::vector<std::string>{"ReportHardwareInfo", "StartProgram"}));
}

// The stand-in leaves the window disabled and at the bottom, as under the hall's prompt.
TEST_F(Hall360StateTest, TheHallsAnswerDecidesOverTheGamesWindow) {
  struct Case {
    const char* name;
    std::optional<std::string> script;  // none: no library
    int logged;
    bool enabled;
    // authResult 2 brings the game to the front, enabled and not topmost; 1 enables it and then
    // closes it; 0 leaves it disabled and closes it; with no library nothing disables the window,
    // and the game is still closed.
    bool closed;
  } cases[] = {
      {"authenticated: to the front", R"({"authResult": 2})", 2, true, false},
      {"usable: enabled, then closed", R"({"authResult": 1})", 1, true, true},
      {"refused: closed", R"({"authResult": 0})", 0, false, true},
      {"no library: closed", std::nullopt, 0, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own world, so neither the library nor its record carries over from an
    // earlier case.
    kit::ChannelStateWorld fresh;
    fresh.WriteCustomData("{}");
    if (c.script) kit::PlaceHall360Library(fresh.exeDir(), *c.script);
    GameHall360ChannelState started(fresh.Parts());
    started.UseCommandLine(Hall360Line());
    ASSERT_TRUE(started.Init(nullptr, std::make_shared<GameConfig>()));
    const HWND game = kit::CreatePlainWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    // Created after the game, this window starts above it, so the front check shows that the state
    // raised the game.
    const HWND above = kit::CreatePlainWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    fresh.host.gameWnd = game;

    started.OnGameStarted();

    EXPECT_EQ(IsWindowEnabled(game) != FALSE, c.enabled);
    if (c.closed) {
      // The close arrives through window messages, so the test pumps messages until the window is
      // gone.
      EXPECT_TRUE(kit::PumpUntil([&] { return !IsWindow(game); }));
    } else {
      // Having no window before it in the z-order means the game is in front.
      EXPECT_EQ(GetWindow(game, GW_HWNDPREV), nullptr) << "not in front";
      EXPECT_EQ(GetWindowLongW(game, GWL_EXSTYLE) & WS_EX_TOPMOST, 0) << "kept topmost";
      EXPECT_TRUE(IsWindow(game));
    }
    // A placed library records one line, the authentication; with no library there is no record.
    EXPECT_EQ(kit::Hall360Record(fresh.exeDir()).size(), c.script ? 1u : 0u);
    started.Uninit();
    DestroyWindow(above);
    if (IsWindow(game)) DestroyWindow(game);
  }
}

// With no game window set, the state searches the game process's windows, skips the hidden one and
// hands the visible one to the hall.
TEST_F(Hall360StateTest, WithoutTheGamesWindowTheHallGetsTheFirstVisibleWindowOfItsProcess) {
  Start(R"({"authResult": 2})");
  const HWND hidden = kit::CreatePlainWindow(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
  const HWND visible = kit::CreatePlainWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  // The game's pid is set to this test's own process, so the two windows made here belong to it.
  place.host.gamePid = static_cast<DWORD>(getpid());

  state->OnGameStarted();

  const std::vector<json> calls = HallCalls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].at("window"), Hall360WindowNumber(visible));
  DestroyWindow(visible);
  DestroyWindow(hidden);
}

// Only the http and https cases reach QH_OpenPayUrl, with the URL unchanged, escapes included;
// every other input, JSON or not, makes no call.
TEST_F(Hall360StateTest, OnlyAWebAddressReachesTheHallsPaymentPage) {
  Start();
  struct Case {
    const char* name;
    std::string params;
    const char* url;  // null: not handed on
  } cases[] = {
      {"https, as the game wrote it", R"({"url":"https://pay.360.test/o?a=1&b=%2B"})",
       "https://pay.360.test/o?a=1&b=%2B"},
      {"http", R"({"url":"http://pay.360.test/"})", "http://pay.360.test/"},
      {"empty", R"({"url":""})", nullptr},
      {"missing", R"({"page":"https://pay.360.test/"})", nullptr},
      {"not a string", R"({"url":5})", nullptr},
      {"not JSON", "https://pay.360.test/", nullptr},
      {"a local file", R"({"url":"file:///bin/sh"})", nullptr},
      {"a program", R"({"url":"/bin/sh"})", nullptr},
  };
  // Only cases with a url add to the expected list, in order, so one comparison checks both what
  // was passed on and that nothing else was.
  std::vector<json> expected;
  for (const Case& c : cases) {
    state->Pay(c.params);
    if (c.url) expected.push_back({{"call", "QH_OpenPayUrl"}, {"url", c.url}});
  }
  EXPECT_EQ(HallCalls(), expected);
}

TEST_F(Hall360StateTest, TheExitReopensTheHall) {
  Start();
  state->OnExitApp();
  // Exit makes exactly one QH_Open360Game call, which has no arguments in the record.
  EXPECT_EQ(HallCalls(), (std::vector<json>{{{"call", "QH_Open360Game"}}}));
}

// An older hall's library lacks one export: only that call is left out (without the
// authentication the game is closed as for a refused player), the others reach the library, which
// is loaded once for them all.
TEST_F(Hall360StateTest, ALibraryLackingOneExportServesTheOthersFromOneLoad) {
  struct Case {
    const char* name;
    // Builds a library that lacks the export named in missing; gameKept says whether the game
    // survives the authentication step.
    std::string (*place)(const std::string& folder, const std::string& script);
    const char* missing;
    bool gameKept;
    std::vector<std::string> calls;
  } cases[] = {
      {"no reopening", kit::PlaceHall360LibraryWithoutReopen, "QH_Open360Game", true,
       {"QH_UserAuthentic", "QH_OpenPayUrl"}},
      {"no authentication", kit::PlaceHall360LibraryWithoutAuth, "QH_UserAuthentic", false,
       {"QH_OpenPayUrl", "QH_Open360Game"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ChannelStateWorld fresh;
    fresh.WriteCustomData("{}");
    // authResult 2 means that only a missing authentication export can lead to the game being
    // closed.
    c.place(fresh.exeDir(), R"({"authResult": 2})");
    GameHall360ChannelState started(fresh.Parts());
    started.UseCommandLine(Hall360Line());
    ASSERT_TRUE(started.Init(nullptr, std::make_shared<GameConfig>()));
    const HWND game = kit::CreatePlainWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
    fresh.host.gameWnd = game;

    started.OnGameStarted();
    started.Pay(R"({"url":"https://pay.360.test/o"})");
    started.OnExitApp();

    if (c.gameKept) {
      EXPECT_TRUE(IsWindow(game)) << "the game was closed at authentication";
      EXPECT_TRUE(IsWindowEnabled(game));
    } else {
      EXPECT_TRUE(kit::PumpUntil([&] { return !IsWindow(game); }));
    }
    std::vector<std::string> calls;
    for (const json& line : kit::Hall360Record(fresh.exeDir())) calls.push_back(line.value("call", ""));
    EXPECT_EQ(calls, c.calls);
    // Two or three calls are attempted, yet the library's load count is 1: one load serves every
    // call.
    EXPECT_EQ(kit::Hall360Loads(fresh.exeDir()), 1u);
    const std::string log = kit::LogTextOf(logPath);
    // The missing export is named in the log.
    EXPECT_NE(log.find(std::string("[360 gamehall] hall library lacks ") + c.missing + "."), std::string::npos);
    started.Uninit();
    if (IsWindow(game)) DestroyWindow(game);
  }
}

// A refused line leaves the state without a hall: authentication, payment and exit make no call,
// even with the library present and a game window set.
TEST_F(Hall360StateTest, ALineThatFailedUsesNoHall) {
  kit::PlaceHall360Library(place.exeDir(), "{}");
  GameHall360ChannelState refused(place.Parts());
  // The empty uid value is what makes HandleArgs refuse this line.
  refused.UseCommandLine(L"dv.exe auth_key:k uid: extraInfo:x");
  int code = 0;
  ASSERT_FALSE(refused.HandleArgs(&code, nullptr));
  const HWND game = kit::CreatePlainWindow(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200);
  place.host.gameWnd = game;
  refused.OnGameStarted();
  refused.Pay(R"({"url":"https://pay.360.test/"})");
  refused.OnExitApp();
  EXPECT_TRUE(HallCalls().empty());
  DestroyWindow(game);
}

TEST_F(Hall360StateTest, PagesInsideTheHallOpenNothingAndTheGameEndsTheLauncher) {
  Start();
  const kit::OpenedUrlLog opened(place.world);
  // With 1 as the second argument nothing is opened; the page opened with 0 afterwards gives a
  // request for the first page time to appear before the comparison.
  state->OpenUrl(R"({"url":"https://inside.hall.test/"})", 1);
  state->OpenUrl(R"({"url":"https://marker.test/"})", 0);
  ASSERT_TRUE(opened.WaitForAll({"https://marker.test/"}));
  EXPECT_EQ(opened.Urls(), std::vector<std::string>{"https://marker.test/"});

  // Between the game's close and the kick-out a single box is shown; once its callback runs, two
  // exit requests have been made, each (true, true).
  state->OnRevGameClosed();
  state->OnRevKickedOut();
  ASSERT_EQ(place.host.boxes.size(), 1u);
  EXPECT_EQ(place.host.boxes[0].content, L"Please restart the game.cause:invalid user token");
  std::wstring word;
  place.host.boxes[0].callback(L"", L"", word, 0);
  EXPECT_EQ(place.host.exits, (std::vector<kit::ExitRequest>{{true, true}, {true, true}}));
}

// A started state and a refused line each log the two secrets masked as ***; in the refused line's
// message the empty uid shows as nothing between the commas.
TEST_F(Hall360StateTest, TheKeysStayOutOfTheLog) {
  Start(R"({"authResult": 2})");
  GameHall360ChannelState refused(place.Parts());
  refused.UseCommandLine(
      Utf8ToWide(std::string("dv.exe auth_key:") + kHall360AuthKey + " uid: extraInfo:" + kHall360Extra));
  int code = 0;
  ASSERT_FALSE(refused.HandleArgs(&code, nullptr));
  const std::string log = kit::LogTextOf(logPath);
  EXPECT_NE(log.find("handle args:dvLauncher.exe auth_key:*** uid:42 extraInfo:***"), std::string::npos) << log;
  EXPECT_NE(log.find("params (***,,***) is null."), std::string::npos) << log;
  // Neither secret appears anywhere in the log text.
  for (const char* secret : {kHall360AuthKey, kHall360Extra}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
