// dvLauncher for the Microsoft Store channel (2830) as a real process, in browser mode with the
// browser host's stand-in as the page: the page's cookie, record and request for the launcher
// window lead to the update and the game; an elevated payment error "2" shows the desktop-client
// window, whose apply opens the client's download page. A registered desktop client that the
// player takes ends the start-up with 151; a closed page ends the run with 159, and what the host
// answers to the page does not end the start-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "channels/store/ms_store/ms_store_settings.h"
#include "kit/channel_run.h"
#include "kit/hall_stand_ins.h"
#include "kit/wait.h"
#include "ms_store_world.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace {

using nlohmann::json;

constexpr char kStoreCookie[] = "sid=cookie-2830-7d1f9e3a";

// A run of the channel whose game sends the commands and stays until its window closes.
kit::ChannelRun StoreRun(const json& commands) {
  return kit::ChannelRun(
      kit::ChannelRunSetup{"2830", json{{"bintang_url", "https://store.example/page"}},
                           json{{"commands", commands}, {"stay_open", true}, {"on_close", {{{"cmd", 409}}}}}});
}

json PageScript(const json& steps, const char* loop = "untilShutdown") {
  return json{{"loop", loop}, {"loginWnd", steps}};
}

// The person's steps, logged to the returned file.
std::string PlayScript(kit::ChannelRun& run, const std::string& steps) {
  kit::TempWorld& world = run.installation.world;
  const std::string log = world.Path("script.log");
  world.SetEnv("DV_DUILIB_SCRIPT", world.WriteFile("script.xml", "<Script>" + steps + "</Script>"));
  world.SetEnv("DV_DUILIB_SCRIPT_LOG", log);
  return log;
}

bool ScriptEnded(const std::string& log) {
  const std::vector<std::string> lines = kit::WholeLines(log);
  return std::find(lines.begin(), lines.end(), "[script] script done") != lines.end();
}

constexpr char kApplySteps[] = R"(
  <Wait window="CheckVeltroveShowClass" control="btn_apply" timeout="90000"/>
  <Click window="CheckVeltroveShowClass" control="btn_apply"/>)";

// The page hands over its cookie and the player's record, then the start-up goes on.
std::string LoginPageScript() {
  return PageScript(json::array({{{"cookie", {{"name", "session"}, {"value", kStoreCookie}}}},
                                 {{"login", {{"code", 0}, {"text", "ok"}, {"record", {{"texts", {"a", "b", "u77"}}}}}}},
                                 {{"login", {{"code", 2}}}}}))
      .dump();
}

// The game's window; null when the launcher ended without one.
HWND WaitForTheGamesWindow(kit::ChildProcess& launcher) {
  HWND game = nullptr;
  kit::WaitUntil([&] { return (game = FindWindowW(L"DvDemoGameWindow", nullptr)) != nullptr || !launcher.running(); },
                 std::chrono::seconds(90));
  return game;
}

TEST(MsStoreRun, ThePageLogsInTheGameRunsAndAPaymentErrorOffersTheDesktopClient) {
  const json payError = {{"cmd", 264}, {"params", json{{"cmd", "payerror"}, {"microsoftpaycode", "2"}}.dump()}};
  kit::ChannelRun run = StoreRun(json::array({payError}));
  run.installation.PlaceBrowserHost(LoginPageScript());
  // The payment error "2" counts only for a process with more than a standard user's privileges.
  run.installation.world.SetEnv("DV_WIN32_ELEVATED", "1");
  const std::string scriptLog = PlayScript(run, kApplySteps);

  kit::ChildProcess launcher = run.StartLauncher();
  const HWND game = WaitForTheGamesWindow(launcher);
  ASSERT_NE(game, nullptr);
  const json params = run.ReceivedParams();
  ASSERT_TRUE(params.is_object());
  EXPECT_EQ(params.value("user_id", ""), "u77");
  EXPECT_EQ(params.value("cookie", ""), kStoreCookie);
  // No client is installed: apply opens its download page.
  const std::string download = std::string("before END ") + GAMELAUNCHER::kDesktopClientDownloadPage;
  EXPECT_TRUE(kit::WaitUntil(
      [&] {
        const std::vector<std::string> links = run.OpenedLinks();
        return std::find(links.begin(), links.end(), download) != links.end();
      },
      std::chrono::seconds(90)))
      << kit::ReadFile(scriptLog);
  EXPECT_TRUE(ScriptEnded(scriptLog)) << kit::ReadFile(scriptLog);

  PostMessageW(game, WM_CLOSE, 0, 0);
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);
  std::vector<std::string> pages;
  for (const std::string& line : run.installation.BrowserHostCalls()) {
    const json call = json::parse(line);
    if (call.value("call", "") == "OpenLoginWnd") pages.push_back(call.value("url", ""));
  }
  EXPECT_EQ(pages, std::vector<std::string>{"https://store.example/page?game_id=408&op_id=2830&lang=en-US"});
  EXPECT_TRUE(run.installation.LogContains("Windows User Privileg list count: 24"));
  EXPECT_EQ(run.SecretsInLogs({kStoreCookie}), std::vector<std::string>());
}

// A host library its partner built, whose object's type is not the launcher's declaration of it:
// its login window logs the player in and the game runs as with the project's own, in a sanitizer
// build too.
TEST(MsStoreRun, AHostLibraryBuiltElsewhereLogsThePlayerIn) {
  kit::ChannelRun run = StoreRun(json::array());
  run.installation.PlaceBrowserHostBuiltElsewhere(LoginPageScript());

  kit::ChildProcess launcher = run.StartLauncher();
  const HWND game = WaitForTheGamesWindow(launcher);
  ASSERT_NE(game, nullptr) << "the game did not start";
  const json params = run.ReceivedParams();
  ASSERT_TRUE(params.is_object());
  EXPECT_EQ(params.value("user_id", ""), "u77");
  PostMessageW(game, WM_CLOSE, 0, 0);
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);
}

TEST(MsStoreRun, ARegisteredDesktopClientIsOfferedAtStartUp) {
  struct Case {
    const char* name;
    const char* button;
    int exitCode;      // the player who takes the client ends the start-up without the failure box
    bool clientStarts;
    bool pageOpens;    // the player who declines gets the page, closed here
  } cases[] = {
      {"taken", "btn_apply", 151, true, false},
      {"declined", "btn_cancle", 159, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ChannelRun run = StoreRun(json::array());
    run.installation.PlaceBrowserHost(PageScript(json::array({{{"login", {{"code", 1}}}}}), "untilIdle").dump());
    const std::string client = run.installation.world.Path("veltrove/VELTROVE.EXE");
    kit::PlaceFlashCompanion(client);
    GAMELAUNCHER::RegisterDesktopClient(false, true, GAMELAUNCHER::Utf8ToWide(client));
    const std::string scriptLog = PlayScript(run, std::string(R"(
      <Wait window="CheckVeltroveShowClass" control="btn_apply" timeout="90000"/>
      <Click window="CheckVeltroveShowClass" control=")") + c.button + R"("/>)");

    const std::string errors = run.installation.world.Path("errors.txt");
    EXPECT_EQ(run.installation.RunKeepingErrors(errors, {}, std::chrono::seconds(60)), c.exitCode)
        << kit::ReadFile(scriptLog);
    EXPECT_TRUE(ScriptEnded(scriptLog)) << kit::ReadFile(scriptLog);
    EXPECT_EQ(kit::ReadFile(errors).find("Program initialization failed"), std::string::npos) << "no failure box";
    if (c.clientStarts) {
      ASSERT_TRUE(kit::WaitUntil([&] { return !kit::FlashCompanionStarts(client).empty(); }));
      EXPECT_EQ(kit::FlashCompanionStarts(client)[0]["args"], json::array({"/gameid=408"}));
    } else {
      EXPECT_TRUE(kit::FlashCompanionStarts(client).empty());
    }
    bool pageOpened = false;
    for (const std::string& line : run.installation.BrowserHostCalls()) {
      pageOpened = pageOpened || json::parse(line).value("call", "") == "OpenLoginWnd";
    }
    EXPECT_EQ(pageOpened, c.pageOpens);
  }
}

TEST(MsStoreRun, AClosedPageEndsTheRunWith159) {
  kit::ChannelRun run = StoreRun(json::array());
  run.installation.PlaceBrowserHost(PageScript(json::array({{{"login", {{"code", 1}}}}}), "untilIdle").dump());

  EXPECT_EQ(run.RunLauncher(), 159);
  ASSERT_TRUE(kit::WaitUntil([&] {
    const std::vector<std::string> events = run.installation.ReportedEvents();
    return std::find(events.begin(), events.end(), "80302") != events.end();
  }));
  EXPECT_FALSE(run.ReceivedParams().is_object());
}

// The host's answer to the page is not read: a host whose page does not open leaves the start-up
// to the page, and the browser loop runs, here until it has nothing left to do. Nothing ever set
// the exit code: 999.
TEST(MsStoreRun, WhatTheHostAnswersToThePageDoesNotEndTheStartUp) {
  kit::ChannelRun run = StoreRun(json::array());
  run.installation.PlaceBrowserHost(json{{"loop", "untilIdle"},
                                         {"loginWndOpens", false},
                                         {"loginWnd", json::array({{{"login", {{"code", 2}}}}})}}
                                        .dump());

  EXPECT_EQ(run.RunLauncher(), 999 & 0xFF);
  EXPECT_FALSE(run.installation.LogContains("handle args failed"));
  std::vector<std::string> calls;
  for (const std::string& line : run.installation.BrowserHostCalls()) calls.push_back(json::parse(line).value("call", ""));
  EXPECT_NE(std::find(calls.begin(), calls.end(), "RunLoop"), calls.end()) << "the browser loop did not run";
}

}  // namespace
