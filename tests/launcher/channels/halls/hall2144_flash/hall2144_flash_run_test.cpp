// dvLauncher for the 2144 flash hall (3833) as the hall starts it: the companion program's
// stand-in beside it, the services, the demo game, and a scripted person at the pay window. A pay
// window still open when the game closes goes with the run, which still ends with 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "kit/channel_run.h"
#include "kit/hall_stand_ins.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "windows.h"

namespace {

using nlohmann::json;

constexpr char kFlashRunToken[] = "TOKEN-3833-run-d4";
constexpr char kFlashRunSecret[] = "APPSECRET-3833-run-7b";

std::vector<std::string> FlashArgs() {
  return {std::string("--token=") + kFlashRunToken, "--source=app-3833", std::string("--fcext=") + kFlashRunSecret};
}

// The run with the companion placed where the launcher starts it; its path.
std::string PlaceCompanion(const kit::ChannelRun& run) {
  const std::string companion = run.installation.Path("dvLauncher_main");
  kit::PlaceFlashCompanion(companion);
  return companion;
}

TEST(Hall2144FlashRun, TheHallsValuesReachTheGameAndTheEndStartsTheCompanion) {
  kit::ChannelRun run(kit::ChannelRunSetup{
      "3833", json::object(), json{{"commands", json::array({{{"cmd", 257}, {"code", 0}}, {{"cmd", 409}}})}}});
  const std::string companion = PlaceCompanion(run);

  EXPECT_EQ(run.RunLauncher(FlashArgs()), 0);

  const json params = run.ReceivedParams();
  ASSERT_TRUE(params.is_object()) << "the game did not start";
  EXPECT_EQ(params.value("dravo_sdk_token", ""), kFlashRunToken);
  EXPECT_EQ(params.value("dravo_sdk_appid", ""), "app-3833");
  EXPECT_EQ(params.value("dravo_sdk_appsecret", ""), kFlashRunSecret);

  ASSERT_TRUE(kit::WaitUntil([&] { return !kit::FlashCompanionStarts(companion).empty(); }));
  const std::vector<json> starts = kit::FlashCompanionStarts(companion);
  ASSERT_EQ(starts.size(), 1u);
  // The shell splits the parameters {"type":1} by the Windows rules, which drop the quotes.
  EXPECT_EQ(starts[0]["args"], json::array({"{type:1}"}));
  std::string folder = run.installation.appDir();
  folder.pop_back();
  EXPECT_EQ(starts[0]["workingFolder"], folder);
  EXPECT_TRUE(run.installation.LogContains("--token=***"));
  EXPECT_EQ(run.SecretsInLogs({kFlashRunToken, kFlashRunSecret}), std::vector<std::string>());
}

TEST(Hall2144FlashRun, APayRequestOpensThePayWindowThatThePlayerCloses) {
  const json pay = {{"cmd", 264}, {"params", json{{"url", "https://pay.2144.test/order?id=8"}}.dump()}};
  kit::ChannelRun run(
      kit::ChannelRunSetup{"3833", json::object(),
                           json{{"commands", json::array({{{"cmd", 257}, {"code", 0}}, pay})}, {"stay_open", true}}});
  PlaceCompanion(run);
  kit::TempWorld& world = run.installation.world;
  const std::string scriptLog = world.Path("script.log");
  world.SetEnv("DV_DUILIB_SCRIPT", world.WriteFile("script.xml", R"(<Script>
    <Wait window="ChannelIEBrowserWndClass" control="ActiveXIE" timeout="60000"/>
    <Click window="ChannelIEBrowserWndClass" control="closebtn"/>
  </Script>)"));
  world.SetEnv("DV_DUILIB_SCRIPT_LOG", scriptLog);

  kit::ChildProcess launcher = run.StartLauncher(FlashArgs());
  const auto scriptDone = [&] {
    const std::vector<std::string> lines = kit::WholeLines(scriptLog);
    return std::find(lines.begin(), lines.end(), "[script] script done") != lines.end();
  };
  EXPECT_TRUE(kit::WaitUntil(scriptDone, std::chrono::seconds(60))) << kit::ReadFile(scriptLog);
  // The game stays until its window goes; it then ends without its closing command.
  ASSERT_TRUE(kit::WaitUntil([] { return FindWindowW(L"DvDemoGameWindow", nullptr) != nullptr; }));
  PostMessageW(FindWindowW(L"DvDemoGameWindow", nullptr), WM_CLOSE, 0, 0);
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 160);
  EXPECT_EQ(run.SecretsInLogs({kFlashRunToken, kFlashRunSecret}), std::vector<std::string>());
}

TEST(Hall2144FlashRun, TheGamesCloseWithThePayWindowOpenEndsTheRunWith0) {
  const json pay = {{"cmd", 264}, {"params", json{{"url", "https://pay.2144.test/order?id=9"}}.dump()}};
  kit::ChannelRun run(kit::ChannelRunSetup{"3833", json::object(),
                                           json{{"commands", json::array({{{"cmd", 257}, {"code", 0}}, pay})},
                                                {"stay_open", true},
                                                {"on_close", json::array({{{"cmd", 409}}})}}});
  PlaceCompanion(run);
  kit::ChildProcess launcher = run.StartLauncher(FlashArgs());
  ASSERT_TRUE(kit::WaitUntil([] { return FindWindowW(L"ChannelIEBrowserWndClass", nullptr) != nullptr; },
                             std::chrono::seconds(60)))
      << "the pay window never opened";
  const HWND game = FindWindowW(L"DvDemoGameWindow", nullptr);
  ASSERT_NE(game, nullptr);

  PostMessageW(game, WM_CLOSE, 0, 0);
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);
}

}  // namespace
