// The 2144 flash hall channel's state: what it inherits runs as the common suite; here, its command
// line, the game's parameters, the pay windows and the companion program's name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "UIlib.h"
#include "channels/halls/hall2144_flash/flash_companion.h"
#include "channels/halls/hall2144_flash/game_hall_2144_flash_channel_state.h"
#include "core/base/json/json_text.h"
#include "kit/common_channel_state_suite.h"
#include "kit/message_pump.h"
#include "kit/plain_window.h"

namespace kit {

// The suite starts this state with a token, since a line without one fails Init, as
// OnlyALineWithATokenStarts shows.
template <>
struct ChannelStateStart<GAMELAUNCHER::GameHall2144FlashChannelState> {
  static constexpr bool readsVisible = false;
  static bool Init(GAMELAUNCHER::GameHall2144FlashChannelState& state,
                   std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    state.UseCommandLine(L"dvLauncher.exe --token=t");
    return state.Init(nullptr, std::move(config));
  }
};

// Runs every inherited-behaviour test of the common suite against the flash state.
INSTANTIATE_TYPED_TEST_SUITE_P(GameHall2144Flash, InheritedChannelBehaviour,
                               GAMELAUNCHER::GameHall2144FlashChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

namespace Inspect = DuiLib::Inspect;

// The window class of a flash pay window, used to find all such windows that are open.
constexpr wchar_t kFlashPayWndClass[] = L"ChannelIEBrowserWndClass";

class FlashStateTest : public testing::Test {
 protected:
  // Empty custom data is enough: the flash state needs no login page.
  FlashStateTest() { place.WriteCustomData("{}"); }
  ~FlashStateTest() override {
    // Each state is uninitialized before states, the last member, is destroyed.
    for (auto& state : states) state->Uninit();
  }

  // A state started by Init on the line; Init's result.
  bool Start(const std::wstring& line) {
    // Held by unique_ptr so references taken from states.back() survive later starts.
    states.push_back(std::make_unique<GameHall2144FlashChannelState>(place.Parts()));
    states.back()->UseCommandLine(line);
    return states.back()->Init(nullptr, config);
  }
  Json::Value Params() {
    Json::Value params;
    // Reads the latest state. If parsing fails, the check fails and an empty object is returned.
    EXPECT_TRUE(ParseJsonObject(states.back()->BuildGameParams(), params));
    return params;
  }

  kit::ChannelStateWorld place;
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  std::vector<std::unique_ptr<GameHall2144FlashChannelState>> states;
};

TEST_F(FlashStateTest, TheHallsValuesReachTheGameUnchanged) {
  // The token keeps its "=" because the entry splits only at its first one. The unnamed entry
  // "other" reaches no parameter, and --winid is not among them either.
  ASSERT_TRUE(Start(L"dv.exe --token=TOK=1 --source=APP --fcext=SECRET other --winid=5"));
  const Json::Value params = Params();
  EXPECT_EQ(params["dravo_sdk_token"].asString(), "TOK=1");
  EXPECT_EQ(params["dravo_sdk_appid"].asString(), "APP");
  EXPECT_EQ(params["dravo_sdk_appsecret"].asString(), "SECRET");
  EXPECT_FALSE(params.isMember("user_id"));
  EXPECT_FALSE(params.isMember("user_key"));
  // 31 base fields plus the three dravo_sdk values, and no user fields.
  EXPECT_EQ(params.size(), 31u + 3u);
}

// A bare --token after a valued one leaves the earlier value in place. A bare, empty or one-dash
// token, or none at all, makes Init fail.
TEST_F(FlashStateTest, OnlyALineWithATokenStarts) {
  struct LineCase {
    const char* name;
    std::wstring line;
    bool started;
    std::string token;
  } cases[] = {
      {"the later token wins", L"dv.exe --token=a --token=b", true, "b"},
      {"a bare name after the token is no token", L"dv.exe --token=abc --source=s --token", true, "abc"},
      {"a bare name alone", L"dv.exe --token --source=s", false, ""},
      {"no token", L"dv.exe --source=s --fcext=f", false, ""},
      {"an empty token", L"dv.exe --token= --source=s", false, ""},
      {"one dash", L"dv.exe -token=a", false, ""},
      {"no arguments", L"dv.exe", false, ""},
  };
  for (const LineCase& c : cases) {
    EXPECT_EQ(Start(c.line), c.started) << c.name;
    // A failed state has no parameters worth reading.
    if (!c.started) continue;
    EXPECT_EQ(Params()["dravo_sdk_token"].asString(), c.token) << c.name;
  }
}

// The game window is made after Init and before the pay requests, because each window is opened
// owned by it. Only the two requests with a non-empty url open a window, one each, and the test
// checks they are found in request order.
TEST_F(FlashStateTest, EachPayRequestOpensItsOwnWindowAboveTheGame) {
  ASSERT_TRUE(Start(L"dv.exe --token=t"));
  place.host.gameWnd = kit::CreatePlainWindow(WS_POPUP, 0, 0, 100, 100);
  ASSERT_NE(place.host.gameWnd, nullptr);
  GameHall2144FlashChannelState& state = *states.back();
  state.Pay(R"({"url":"https://pay.2144.test/a?x=1"})");
  state.Pay(R"({"url":""})");
  state.Pay("not JSON");
  state.Pay(R"({"url":"https://pay.2144.test/b"})");

  const std::vector<HWND> windows = Inspect::WindowsOfClass(kFlashPayWndClass);
  ASSERT_EQ(windows.size(), 2u);
  const wchar_t* pages[] = {L"https://pay.2144.test/a?x=1", L"https://pay.2144.test/b"};
  for (size_t i = 0; i < windows.size(); ++i) {
    EXPECT_EQ(Inspect::ReadControl(windows[i], L"ActiveXIE")->url, pages[i]);
    EXPECT_EQ(GetWindow(windows[i], GW_OWNER), place.host.gameWnd);
    DestroyWindow(windows[i]);
  }
  DestroyWindow(place.host.gameWnd);
  // Windows are destroyed before their owner, and the message pump runs until none of the class
  // remain, so no later test finds them.
  EXPECT_TRUE(kit::PumpUntil([] { return Inspect::WindowsOfClass(kFlashPayWndClass).empty(); }));
}

// "_main" goes before the last dot of the file name, or at the end if the name has no dot. A dot
// in a folder is not an extension. A name with no folder, or an empty one, gives "".
TEST(FlashCompanionPath, TheExecutablesNameWithMain) {
  struct PathCase {
    const char* name;
    std::wstring exe;
    std::wstring companion;
  } cases[] = {
      {"windows", L"D:\\g\\launcher.exe", L"D:\\g\\launcher_main.exe"},
      {"the last dot", L"D:\\g\\launcher.v2.exe", L"D:\\g\\launcher.v2_main.exe"},
      {"no extension", L"/opt/game/app/dvLauncher", L"/opt/game/app/dvLauncher_main"},
      {"a dot in a folder", L"/opt/game.1/dvLauncher", L"/opt/game.1/dvLauncher_main"},
      {"no folder", L"launcher.exe", L""},
      {"empty", L"", L""},
  };
  for (const PathCase& c : cases) EXPECT_EQ(FlashCompanionPath(c.exe), c.companion) << c.name;
}

}  // namespace
}  // namespace GAMELAUNCHER
