// The Epic channel's state: what it inherits runs as the common suite; here, the parameters the
// game gets, the start through the launcher window's retry timer and the ways the run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "core/base/json/json_text.h"
#include "epic_world.h"
#include "kit/common_channel_state_suite.h"

namespace kit {

// The "Epic" prefix names this instance of the shared typed suite, so its results show apart from
// other channels' instances.
INSTANTIATE_TYPED_TEST_SUITE_P(Epic, InheritedChannelBehaviour, GAMELAUNCHER::EpicChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

// A configuration with a distinct value in every field the parameters may read.
std::shared_ptr<GameConfig> FilledConfig() {
  // Each field holds a distinct value, so a key filled from the wrong field shows the wrong value.
  // The integer fields test (1) and gameType (2) are expected back as JSON numbers, while bindFlag
  // (1) is expected back as the text "1".
  auto config = std::make_shared<GameConfig>();
  GameConfig& c = *config;
  c.test = 1;
  c.gameType = 2;
  c.opId = "3747";
  c.accSystemId = "acc-sys";
  c.opGameId = "op-game";
  c.opGameName = "Op Game Name";
  c.opAppId = "op-app";
  c.appId = "app";
  c.opName = "Epic";
  c.sguid = "sguid-1";
  c.deviceId = "device-1";
  c.deviceName = "HOST";
  c.language = "en";
  c.gameId = "408";
  c.gameName = "Game";
  c.exeName = "game.exe";
  // gameFolder keeps its trailing slash, and game_root_path is expected to carry "/games/dv/"
  // unchanged.
  c.gameFolder.Set("/games/dv/");
  c.userId.Set("user-7");
  // userKey is given a non-empty value, so its absence from the parameters shows it is left out
  // and not merely empty.
  c.userKey.Set("secret-user-key");
  c.sdkId = "sdk";
  c.confId = "conf";
  c.schemeId = "scheme";
  c.packageId = "pkg";
  c.vsdkAppId = "vsdk-app";
  c.vsdkKey = "vsdk-key";
  c.os = "Win10_64";
  c.sdkVersion = "1.2.5.1003";
  c.screenResolution = "1920*1080";
  c.mainDomain = "main.example";
  c.srvUrl = "https://srv.example/";
  c.roleUrl = "https://role.example/";
  c.antiAddictUrl = "https://aas.example/";
  c.collectUrl = "https://collect.example/";
  c.bindFlag = 1;
  c.bindDomain = "bind.example";
  c.exeExtraParam = "-windowed";
  c.rvnServerId = "rvn-9";
  c.brandSdkAppId = "brand-app";
  c.brandSdkAppSecret = "brand-secret";
  c.brandSdkAppKey = "brand-key";
  c.brandSdkUrl = "brand-namespace";
  c.brandSdkToken.Set("brand-token");
  return config;
}

class EpicChannelStateTest : public testing::Test {
 protected:
  // place is declared before state, so it is constructed before its Parts() are handed to the
  // state and it is destroyed after the state.
  EpicChannelStateTest() : state(place.Parts()) {}
  // Uninit runs for every test, including the kick-out test, which never calls Start on this
  // fixture state.
  ~EpicChannelStateTest() override { state.Uninit(); }

  // The state started on a configuration (custom.dat as given).
  void Start(std::shared_ptr<GameConfig> config = FilledConfig(), const std::string& customData = "{}") {
    // custom.dat is written before Init so that Init reads this test's window settings; the
    // kick-out cases depend on this to switch wnd_visible.
    place.WriteCustomData(customData);
    // An ASSERT in a void helper only returns from Start, so the calling test keeps running after
    // a failed Init.
    ASSERT_TRUE(state.Init(nullptr, std::move(config)));
  }
  // A parse failure is recorded, and an empty value is returned, so the test's later comparisons
  // fail as well.
  Json::Value Params() {
    Json::Value params;
    EXPECT_TRUE(ParseJsonObject(state.BuildGameParams(), params));
    return params;
  }

  EpicWorld place;
  EpicChannelState state;
};

// jsoncpp keeps object members in a sorted map, so getMemberNames comes back in alphabetical order
// and the expected list is written that way.
TEST_F(EpicChannelStateTest, TheGameGetsExactlyTheChannelsKeys) {
  Start();
  const std::vector<std::string> expected = {"account_system_id",
                                             "anti_addict_url",
                                             "app_id",
                                             "bind_domain",
                                             "bind_flag",
                                             "conf_id",
                                             "device_id",
                                             "device_name",
                                             "dravo_sdk_appid",
                                             "dravo_sdk_appkey",
                                             "dravo_sdk_appsecret",
                                             "dravo_sdk_token",
                                             "dravo_sdk_url",
                                             "exe_extra_parame",
                                             "exe_name",
                                             "game_id",
                                             "game_name",
                                             "game_root_path",
                                             "game_type",
                                             "lang",
                                             "main_domain",
                                             "op_app_id",
                                             "op_game_id",
                                             "op_id",
                                             "op_name",
                                             "os",
                                             "package_id",
                                             "role_url",
                                             "rvn_server_id",
                                             "scheme_id",
                                             "screen_resolution",
                                             "sdk_id",
                                             "sdk_version",
                                             "sguid",
                                             "srv_url",
                                             "test",
                                             "user_id",
                                             "vsdk_app_id",
                                             "vsdk_key"};
  // The message names the three filled configuration fields that must not reach the game.
  EXPECT_EQ(Params().getMemberNames(), expected) << "no user_key, op_game_name or collect_url";
}

TEST_F(EpicChannelStateTest, EachKeyCarriesItsConfigurationValue) {
  Start();
  const Json::Value params = Params();
  // value is a Json::Value, so type counts in the comparison: "test" must be the number 1, while
  // "bind_flag" must be the string "1".
  struct Case {
    const char* key;
    Json::Value value;
  } cases[] = {
      {"test", 1},
      {"game_type", 2},
      {"account_system_id", "acc-sys"},
      {"user_id", "user-7"},
      {"game_root_path", "/games/dv/"},
      {"bind_flag", "1"},
      {"bind_domain", "bind.example"},
      {"exe_extra_parame", "-windowed"},
      {"rvn_server_id", "rvn-9"},
      {"dravo_sdk_appid", "brand-app"},
      {"dravo_sdk_appsecret", "brand-secret"},
      {"dravo_sdk_appkey", "brand-key"},
      {"dravo_sdk_url", "brand-namespace"},
      {"dravo_sdk_token", "brand-token"},
      {"anti_addict_url", "https://aas.example/"},
  };
  // operator[] on a const Json::Value returns null for a missing key, so a dropped key fails the
  // comparison instead of adding the key.
  for (const Case& c : cases) EXPECT_EQ(params[c.key], c.value) << c.key;
}

// Each int32 flag must come back as decimal text, including INT32_MIN, whose digits cannot come
// from negating the value because that overflows.
TEST_F(EpicChannelStateTest, TheBindingFlagIsADecimalText) {
  struct Case {
    const char* name;
    int32_t flag;
    const char* text;
  } cases[] = {
      {"zero", 0, "0"},
      {"minus one", -1, "-1"},
      {"a larger number", 12, "12"},
      {"the lowest", INT32_MIN, "-2147483648"},
  };
  // The test relies on the state keeping this same configuration object, so changing bindFlag
  // after one Start is seen by each later BuildGameParams call.
  std::shared_ptr<GameConfig> config = FilledConfig();
  Start(config);
  for (const Case& c : cases) {
    config->bindFlag = c.flag;
    const Json::Value flag = Params()["bind_flag"];
    EXPECT_TRUE(flag.isString()) << c.name;
    EXPECT_EQ(flag.asString(), c.text) << c.name;
  }
}

TEST_F(EpicChannelStateTest, TheParametersAreOneCompactLine) {
  Start();
  const std::string text = state.BuildGameParams();
  ASSERT_FALSE(text.empty());
  // The first newline is the last character, so the text is a single line ending in one newline;
  // for example, 500 characters with the newline at index 499.
  EXPECT_EQ(text.find('\n'), text.size() - 1);
  // op_game_name ("Op Game Name") would hold blanks but is left out, so any blank here could only
  // come from the writer's formatting.
  EXPECT_EQ(text.find(' '), std::string::npos) << "no value here holds a blank";
}

// OnAction posts to the launcher window, and the window's retry timer then starts the program; the
// pump runs messages until one start is counted.
TEST_F(EpicChannelStateTest, OnActionStartsTheProgramThroughTheWindowsRetryTimer) {
  Start();
  state.SetLauncherWnd(place.OpenWindow());
  state.OnAction();
  ASSERT_TRUE(place.PumpUntilProgramStarts(1));
  state.SetLauncherWnd(nullptr);
}

TEST_F(EpicChannelStateTest, OnActionWithoutAWindowPostsNothing) {
  Start();
  state.OnAction();
  // A message posted to no window lands in the thread's own queue.
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

// Each case builds its own world and state because each needs its own custom.dat and a main window
// handle set before Init.
TEST_F(EpicChannelStateTest, TheKickOutNoticeEndsTheLauncherHoweverItIsClosed) {
  struct Case {
    const char* name;
    const char* customData;
    const wchar_t* answer;  // null: no box is expected
  } cases[] = {
      {"OK", "{}", L""},
      {"closed or cancelled", "{}", L"cancle"},
      {"no window to show it on", R"({"wnd_visible":0})", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EpicWorld world;
    // The handle is only compared with box.owner here.
    world.app.mainWnd = reinterpret_cast<HWND>(0x1234);
    world.WriteCustomData(c.customData);
    EpicChannelState kicked(world.Parts());
    ASSERT_TRUE(kicked.Init(nullptr, FilledConfig()));

    kicked.OnRevKickedOut();

    // With wnd_visible 0 no box is shown, and the exit request must still follow.
    if (!c.answer) {
      EXPECT_TRUE(world.app.boxes.empty());
    } else {
      ASSERT_EQ(world.app.boxes.size(), 1u);
      const kit::ShownBox& box = world.app.boxes[0];
      EXPECT_EQ(box.title, L"Notice");
      EXPECT_EQ(box.content, L"Please restart the game.cause:invalid user token");
      EXPECT_EQ(box.applyText, L"OK");
      EXPECT_EQ(box.cancelText, L"");
      EXPECT_EQ(box.owner, world.app.mainWnd);
      EXPECT_EQ(box.skin, L"XML_MSGBOX");
      // Before the callback runs, no exit has been requested.
      EXPECT_TRUE(world.app.exits.empty()) << "the launcher waits for the answer";
      std::wstring ignored;
      // Both OK (empty answer) and "cancle" must lead to the same single exit request below.
      box.callback(c.answer, L"", ignored, 0);
    }
    EXPECT_EQ(world.app.exits, (std::vector<kit::ExitRequest>{{true, true}}));
    // kicked is local to the loop, so its Uninit is called here; the fixture's destructor only
    // covers the fixture's state.
    kicked.Uninit();
  }
}

TEST_F(EpicChannelStateTest, TheGamesEndEndsTheLauncher) {
  Start();
  // A closed game leads to the same exit request as the kick-out.
  state.OnRevGameClosed();
  EXPECT_EQ(place.app.exits, (std::vector<kit::ExitRequest>{{true, true}}));
}

TEST_F(EpicChannelStateTest, AGameThatDidNotStartLeavesTheLauncherShown) {
  Start();
  // A null bridge makes StartGame return false and request no exit.
  EXPECT_FALSE(state.StartGame(nullptr, FilledConfig(), nullptr));
  EXPECT_TRUE(place.app.exits.empty());
}

}  // namespace
}  // namespace GAMELAUNCHER
