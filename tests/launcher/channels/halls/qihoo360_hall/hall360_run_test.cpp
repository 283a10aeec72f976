// dvLauncher for the 360 game hall (3036) as a real process in a test installation, the hall's
// library stand-in beside it and the demo game installed: the game starts without an update query,
// the hall's answer decides over the game's window, the game's close ends the run with 0, the hall
// is reopened, and the player's keys stay out of the logs. A notice box still open when the game
// closes goes with the run, which still ends with 0.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/channel_run.h"
#include "kit/hall_stand_ins.h"
#include "kit/wait.h"
#include "windows.h"

namespace {

using nlohmann::json;

constexpr char kHall360RunAuthKey[] = "AUTHKEY-run-61c";
constexpr char kHall360RunExtra[] = "EXTRAINFO-run-2d9";
constexpr wchar_t kHall360GameClass[] = L"DvDemoGameWindow";

// A run of channel 3036 with the game in place: it tells the launcher it closes when its window is
// asked to close, and stays open until then.
class Hall360RunTest : public testing::Test {
 protected:
  void Prepare(const std::string& hallScript) {
    kit::PlaceHall360Library(run.installation.appDir(), hallScript);
    run.InstallGame({{"stay_open", true}, {"on_close", json::array({{{"cmd", 409}}})}});
  }
  std::vector<std::string> Args() const {
    return {std::string("auth_key:") + kHall360RunAuthKey, "uid:42", std::string("extraInfo:") + kHall360RunExtra};
  }
  std::vector<json> HallCalls() const { return kit::Hall360Record(run.installation.appDir()); }
  bool Logged(const std::string& text) const { return run.installation.LogContains(text); }
  // The run checked for no update and kept the player's keys out of its logs.
  void ExpectNoUpdateQueryAndNoKeysInTheLogs() const {
    for (const kit::ServicesRequest& request : run.installation.services().requests()) {
      EXPECT_NE(request.path, "/client/update");
    }
    EXPECT_EQ(run.SecretsInLogs({kHall360RunAuthKey, kHall360RunExtra}), std::vector<std::string>{});
    const json params = run.ReceivedParams();
    EXPECT_EQ(params.value("user_key", ""), kHall360RunAuthKey);
    EXPECT_EQ(params.value("pf_key", ""), kHall360RunExtra);
    EXPECT_EQ(params.value("user_id", ""), "42");
    EXPECT_EQ(params.value("pf", ""), "360game");
  }

  kit::ChannelRun run{kit::ChannelRunSetup{"3036"}};
};

TEST_F(Hall360RunTest, AnAuthenticatedPlayersGameComesToTheFrontAndItsCloseEndsTheRun) {
  Prepare(R"({"authResult": 2})");
  kit::ChildProcess launcher = run.StartLauncher(Args());
  ASSERT_TRUE(kit::WaitUntil([&] { return !HallCalls().empty(); }, std::chrono::seconds(60)));
  const HWND game = FindWindowW(kHall360GameClass, nullptr);
  ASSERT_NE(game, nullptr);
  // The hall left it disabled at the bottom; the launcher gives it back, in front, not topmost.
  EXPECT_TRUE(kit::WaitUntil([&] {
    return IsWindowEnabled(game) && GetWindow(game, GW_HWNDPREV) == nullptr &&
           (GetWindowLongW(game, GWL_EXSTYLE) & WS_EX_TOPMOST) == 0;
  }));
  DWORD gamePid = 0;
  GetWindowThreadProcessId(game, &gamePid);

  PostMessageW(game, WM_CLOSE, 0, 0);
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);

  const std::vector<json> calls = HallCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].value("call", ""), "QH_UserAuthentic");
  EXPECT_EQ(calls[0].value("windowPid", 0u), gamePid);
  EXPECT_EQ(calls[1], (json{{"call", "QH_Open360Game"}}));
  EXPECT_TRUE(Logged("[360 gamehall] user auth res(2)"));
  ExpectNoUpdateQueryAndNoKeysInTheLogs();
}

TEST_F(Hall360RunTest, ARefusedPlayersGameIsClosedAndTheRunEndsWithItsClose) {
  Prepare(R"({"authResult": 0})");

  EXPECT_EQ(run.RunLauncher(Args()), 0);

  const std::vector<json> calls = HallCalls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].value("result", -1), 0);
  EXPECT_EQ(calls[1], (json{{"call", "QH_Open360Game"}}));
  EXPECT_TRUE(Logged("[360 gamehall] user auth res(0)"));
  EXPECT_TRUE(Logged("[laun app] call exit app (1,1)"));
  ExpectNoUpdateQueryAndNoKeysInTheLogs();
}

// An older hall's library without the authentication: the game is closed as for a refused
// player, and the library, loaded once, still takes the payment the game asked for before its
// window and reopens the hall at the end.
TEST_F(Hall360RunTest, ALibraryWithoutTheAuthenticationStillPaysAndReopensTheHall) {
  kit::PlaceHall360LibraryWithoutAuth(run.installation.appDir(), "{}");
  const json pay = {{"url", "https://pay.360.test/order?id=8"}};
  run.InstallGame({{"commands", json::array({{{"cmd", 264}, {"params", pay.dump()}}})},
                   {"commands_before_window", 1},
                   {"window_delay_ms", 1500},
                   {"stay_open", true},
                   {"on_close", json::array({{{"cmd", 409}}})}});

  EXPECT_EQ(run.RunLauncher(Args()), 0);

  EXPECT_EQ(HallCalls(), (std::vector<json>{{{"call", "QH_OpenPayUrl"}, {"url", "https://pay.360.test/order?id=8"}},
                                            {{"call", "QH_Open360Game"}}}));
  EXPECT_EQ(kit::Hall360Loads(run.installation.appDir()), 1u);
  EXPECT_TRUE(Logged("[360 gamehall] user auth res(0)"));
}

// The game raises the anti-addiction notice once the launcher has had time to find its window, so
// the box stands over the game's window, which stays; then it says it closed while the box is still
// open. The box goes with the launcher's orderly end, not among the process's exit handlers.
TEST_F(Hall360RunTest, TheGamesCloseWithTheAntiAddictionNoticeOpenEndsTheRunWith0) {
  kit::PlaceHall360Library(run.installation.appDir(), R"({"authResult": 2})");
  const json notice = {
      {"cmd", 272}, {"action", "anti_intercept"}, {"params", R"({"forbid_status":1})"}, {"delay_ms", 1500}};
  run.InstallGame({{"stay_open", true}, {"commands", json::array({notice, {{"cmd", 409}}})}});

  EXPECT_EQ(run.RunLauncher(Args()), 0);
  EXPECT_TRUE(Logged("[laun app] call exit app (1,1)"));
  // The game outlives the launcher; its window's close ends it.
  if (const HWND game = FindWindowW(kHall360GameClass, nullptr)) PostMessageW(game, WM_CLOSE, 0, 0);
}

}  // namespace
