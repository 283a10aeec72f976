// The start flow against a test channel and a real services process: what each update result
// leads to, the update rounds after result 106, the game start and its launch watch, the download's
// stall test and the launch time-out.
#include "core/app/flow/start_flow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "core/app/app/exit_codes.h"
#include "core/app/context/channel_messages.h"
#include "core/app/start/game_start_bridge.h"
#include "flow/start_flow_world.h"
#include "kit/message_pump.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

using JsonDoc = nlohmann::json;
using namespace std::chrono_literals;
using Calls = std::vector<std::string>;

// Runs the call on a thread of its own, as the update's and the patch's workers do, then handles
// what it posted to this thread.
template <typename Call>
void FromWorker(Call call) {
  std::thread worker(call);
  worker.join();
  DispatchPending();
}

// With showStartProgress false the flow makes no GET /client/update, holds neither an upgrade
// handler nor a launch watch, and hands StartGame the context's own bridge, game config and the
// context itself as the message sink.
TEST(StartFlowTest, WithoutStartProgressTheGameStartsAtOnceWithoutACheckOrALaunchWatch) {
  FlowWorld w;
  ASSERT_TRUE(w.Begin());
  w.channel.showStartProgress = false;
  w.Use().StartUpgradeOrGame();
  // DispatchPending handles what StartUpgradeOrGame posted to this thread before the channel's
  // calls are read.
  DispatchPending();

  EXPECT_EQ(w.channel.Calls(), (Calls{"SetStatus(12)", "StartGame"}));
  EXPECT_EQ(w.Requests("GET", "/client/update"), 0u);
  EXPECT_EQ(w.app.context().launchWatch(), nullptr);
  EXPECT_EQ(w.app.context().upgradeHandler(), nullptr);
  ASSERT_NE(w.channel.bridge, nullptr);
  EXPECT_EQ(w.channel.bridge, w.app.context().gameStart()) << "the context keeps the bridge it was given";
  EXPECT_EQ(w.channel.config, w.app.context().gameConfig());
  EXPECT_EQ(w.channel.sink, static_cast<GameMessageSink*>(&w.app.context()));
}

TEST(StartFlowTest, AnUpToDateCheckStartsTheGameAndLetsTheCheckGo) {
  FlowWorld w;
  ASSERT_TRUE(w.Begin());
  // Version 1.0.3 with interior version 3 matches the ver.ini the world writes, so the check finds
  // nothing to download and goes straight to the game start.
  const JsonDoc data{
      {"game_id", "408"}, {"op_id", kFlowChannelId}, {"external_version", "1.0.3"}, {"interior_version", "3"}};
  w.Serve(JsonDoc::array({{{"method", "GET"},
                        {"path", "/client/update"},
                        {"replies", {{{"body", JsonDoc{{"code", 0}, {"message", "ok"}, {"data", data}}.dump()}}}}}}));
  w.Use().StartUpgradeOrGame();
  // The handler is still held right after the call because the check runs on a worker; it is
  // expected to be released once StartGame has been called.
  ASSERT_NE(w.app.context().upgradeHandler(), nullptr);

  // PumpUntil keeps handling this thread's messages, since the check's result comes back as a
  // posted message and StartGame follows from it.
  ASSERT_TRUE(kit::PumpUntil([&] { return w.channel.Called("StartGame"); }, 20s));
  EXPECT_EQ(w.Requests("GET", "/client/update"), 1u);
  EXPECT_EQ(w.app.context().upgradeHandler(), nullptr) << "released when the game start began";
  EXPECT_NE(w.app.context().launchWatch(), nullptr);
}

TEST(StartFlowTest, EachUpdateResultLeadsToItsNextStep) {
  struct Case {
    const char* name;
    int result;
    int wndVisible;
    Calls calls;
    int32_t exitCode;  // after message 4027
    bool exits;
  };
  // Each row gives the result handed over, the channel's calls, the exit code and whether the run
  // exits; a row with kExitUnset means the flow replaced the kExitGameStartFailed set before the
  // call.
  const Case cases[] = {
      {"installed: the game starts", LR_SUCCESS, 1, {"SetStatus(12)", "StartGame"}, kExitGameStartFailed, false},
      {"up to date: the game starts", LR_UP_TO_DATE, 1, {"SetStatus(12)", "StartGame"}, kExitGameStartFailed, false},
      {"stopped: nothing", LR_STOPPED, 1, {}, kExitGameStartFailed, false},
      {"the check failed: the retry button", LR_CHECK_FAILED, 1, {"ShowRetry(true)"}, kExitGameStartFailed, false},
      {"a download failed: the retry button", LR_DOWNLOAD_FAILED, 1, {"ShowRetry(true)"}, kExitGameStartFailed, false},
      {"another code: the update-failure message", 100, 1, {}, kExitUnset, false},
      {"invisible, the check failed: the run ends", LR_CHECK_FAILED, 0, {}, kExitUnset, true},
      {"invisible, a download failed: the run ends", LR_DOWNLOAD_FAILED, 0, {}, kExitUnset, true},
      {"invisible, another code: the run ends", 100, 0, {}, kExitUnset, true},
      {"invisible, stopped: nothing", LR_STOPPED, 0, {}, kExitGameStartFailed, false},
  };
  for (const Case& c : cases) {
    // A fresh world per case, so the calls and exit code of one case cannot leak into the next.
    FlowWorld w;
    ASSERT_TRUE(w.Begin()) << c.name;
    w.channel.showStartProgress = false;
    w.channel.wndVisible = c.wndVisible;
    StartFlow& flow = w.Use();
    w.app.SetExitCode(kExitGameStartFailed);  // a value only message 4027 changes here
    // OnAfterUpgrade is called from a worker, as the update thread does, so the hand-off to this
    // thread is part of what each case checks.
    FromWorker([&] { flow.OnAfterUpgrade(c.result); });
    EXPECT_EQ(w.channel.Calls(), c.calls) << c.name;
    EXPECT_EQ(w.app.GetExitCode(), c.exitCode) << c.name;
    EXPECT_EQ(w.app.IsExiting(), c.exits) << c.name;
  }
}

TEST(StartFlowTest, AnInstallWithAdDataSendsTheInstallAndOpenEventsAroundReport80015) {
  FlowWorld w;
  // The extra init member gives the account prefix; with the user id set below, "acc" and "u9"
  // make the "account=acc_u9" each upload query must hold.
  ASSERT_TRUE(w.Begin(R"("acc_system_id":"acc")"));
  w.channel.showStartProgress = false;
  w.Serve(JsonDoc::array({{{"method", "GET"}, {"path", "/upload.php"}, {"replies", {{{"body", "ok"}}}}}}));
  const std::wstring path = L"Software\\Microsoft\\FlowAds\\adsdata";
  HKEY key = nullptr;
  // The ad values are written before ads.Init so that they already exist when the reporter is set
  // up with the same FlowAds name.
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (const auto& [name, value] :
       {std::pair<const wchar_t*, const wchar_t*>{L"source_type", L"1"}, {L"ad_id", L"a7"}}) {
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                   static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t)));
  }
  RegCloseKey(key);
  w.ads.Init(L"FlowAds", kFlowChannelId, "408", "device");
  w.app.context().gameConfig()->userId.Set("u9");
  StartFlow& flow = w.Use();

  FromWorker([&] { flow.OnAfterUpgrade(LR_SUCCESS); });
  // JoinAll waits for the reporter's sends, so the services' request list is complete before it is
  // read.
  w.ads.JoinAll();

  EXPECT_EQ(w.channel.Calls(), (Calls{"SetStatus(12)", "StartGame"}));
  std::vector<std::string> adEvents;
  for (const kit::ServicesRequest& request : w.place.services->requests()) {
    if (request.path != "/upload.php") continue;
    EXPECT_NE(request.query.find("account=acc_u9"), std::string::npos) << request.query;
    // Keeps the part before the first '&', so "eid=mini-install&..." gives "eid=mini-install";
    // sorting then removes any dependence on which send finished first.
    adEvents.push_back(request.query.substr(0, request.query.find('&')));
  }
  std::sort(adEvents.begin(), adEvents.end());
  EXPECT_EQ(adEvents, (std::vector<std::string>{"eid=mini-install", "eid=mini-open"}));
  // Report 80015 may reach the collection service after the ad events, so the test pumps messages
  // and waits for it up to 20 s.
  ASSERT_TRUE(kit::PumpUntil(
      [&] {
        const std::vector<std::string> ids = w.EventIds();
        return std::find(ids.begin(), ids.end(), "80015") != ids.end();
      },
      20s));
}

TEST(StartFlowTest, ThreeRetryRoundsRunOnTheUiThreadThenTheRetryButtonShows) {
  FlowWorld w;
  ASSERT_TRUE(w.Begin());
  // The package URL lies under /pkg/, which answers every GET and HEAD with 404, so each round's
  // download fails; with the 10 ms retry pause from Parts the rounds follow each other quickly.
  const JsonDoc data{{"game_id", "408"},
                  {"op_id", kFlowChannelId},
                  {"external_version", "1.0.5"},
                  {"interior_version", "5"},
                  {"url", w.place.services->url("/pkg/missing.zip")},
                  {"md5", "0123456789abcdef0123456789abcdef"}};
  w.Serve(JsonDoc::array({{{"method", "GET"},
                        {"path", "/client/update"},
                        {"replies", {{{"body", JsonDoc{{"code", 0}, {"message", "ok"}, {"data", data}}.dump()}}}}},
                       {{"method", "GET"}, {"prefix", "/pkg/"}, {"replies", {{{"status", 404}}}}},
                       {{"method", "HEAD"}, {"prefix", "/pkg/"}, {"replies", {{{"status", 404}}}}}}));
  w.Use().StartUpgradeOrGame();

  ASSERT_TRUE(kit::PumpUntil([&] { return w.channel.Called("ShowRetry(true)"); }, 60s));
  EXPECT_EQ(w.Requests("GET", "/client/update"), 4u) << "the first check and three more rounds";
  EXPECT_FALSE(w.channel.Called("StartGame"));
  // ShowStartProgress is asked once per round, four times here, and each record keeps the asking
  // thread, which proves the retries were started on this thread and not on the failing worker.
  const std::vector<std::thread::id> askedOn = w.channel.ProgressAskedOn();
  ASSERT_EQ(askedOn.size(), 4u);
  for (const std::thread::id& thread : askedOn) {
    EXPECT_EQ(thread, std::this_thread::get_id()) << "every round starts on the UI thread";
  }
}

TEST(StartFlowTest, TheGameStartWatchesTheLaunchAndReportsItsOutcome) {
  struct Case {
    const char* name;
    bool channel;
    bool startGameResult;
    bool started;
    Calls calls;
    bool watchRunning;
  };
  // The last row passes op id "7002" while the table only holds kFlowChannelId, so Begin fails;
  // StartGameNow then returns false and makes no channel call, yet still makes the bridge, and no
  // launch watch exists.
  const Case cases[] = {
      {"started", true, true, true, {"SetStatus(12)", "StartGame"}, true},
      {"the channel's start failed", true, false, false, {"SetStatus(12)", "StartGame", "SetStatus(14)"}, false},
      {"no channel state", false, true, false, {}, false},
  };
  for (const Case& c : cases) {
    FlowWorld w;
    ASSERT_EQ(w.Begin("", c.channel ? kFlowChannelId : "7002"), c.channel) << c.name;
    w.channel.startGameResult = c.startGameResult;
    StartFlowParts parts = w.Parts();
    // A 5 ms step lets a running watch report its first progress soon after the start.
    parts.limits.launchStepMs = 5;
    StartFlow& flow = w.Use(parts);
    EXPECT_EQ(flow.StartGameNow(), c.started) << c.name;
    EXPECT_EQ(w.channel.Calls(), c.calls) << c.name;
    EXPECT_NE(w.app.context().gameStart(), nullptr) << c.name << ": the bridge is made at the first start";
    ASSERT_EQ(w.app.context().launchWatch() != nullptr, c.channel) << c.name;
    if (c.channel) {
      // The watch reports its ramp through the progress callback only while it runs.
      w.app.context().gameConfig()->onProgress.Set(
          [&w](int p, int64_t t, int64_t d) { w.channel.AddProgress(p, t, d); });
      // Where no report is expected the wait is only 200 ms, since only the absence of reports is
      // checked.
      const bool moved = kit::PumpUntil([&] { return w.channel.ProgressReports() > 0; }, c.watchRunning ? 20s : 200ms);
      EXPECT_EQ(moved, c.watchRunning) << c.name;
    }
  }
}

TEST(StartFlowTest, TheBridgeIsMadeOnceAndKept) {
  FlowWorld w;
  ASSERT_TRUE(w.Begin());
  w.channel.showStartProgress = false;
  StartFlow& flow = w.Use();
  // A second start reuses the bridge made by the first; the channel is handed the same shared
  // pointer both times.
  ASSERT_TRUE(flow.StartGameNow());
  const std::shared_ptr<GameStartBridge> first = w.channel.bridge;
  ASSERT_TRUE(flow.StartGameNow());
  EXPECT_EQ(w.channel.bridge, first);
}

TEST(StartFlowTest, ALaunchThatOutlastsTheWatchSetsStatus23) {
  FlowWorld w;
  ASSERT_TRUE(w.Begin());
  StartFlowParts parts = w.Parts();
  parts.limits.launchStepMs = 5;
  // With 5 ms steps and a 50 ms limit the watch reaches its time-out quickly, because nothing in
  // this world ends the launch, and status 23 follows.
  parts.limits.launchTimeoutMs = 50;
  ASSERT_TRUE(w.Use(parts).StartGameNow());
  EXPECT_TRUE(kit::PumpUntil([&] { return w.channel.Called("SetStatus(23)"); }, 20s));
}

TEST(StartFlowTest, AStalledDownloadAsksTheContextToStopItOncePerLimit) {
  FlowWorld w;
  ASSERT_TRUE(w.Begin());
  std::atomic<uint64_t> now{1000};
  StartFlowParts parts = w.Parts();
  // The flow reads time from this atomic, in milliseconds, so the progress thread controls how
  // long the download has stood still.
  parts.clock = [&now] { return now.load(); };
  StartFlow& flow = w.Use(parts);
  const HWND notifyWnd = w.app.context().notifyWnd();
  // Stop requests arrive as kDownloadStallMessage messages on the context's notify window; this
  // removes and counts them from the queue.
  auto stopRequests = [notifyWnd] {
    int count = 0;
    MSG message;
    while (PeekMessageW(&message, notifyWnd, kDownloadStallMessage, kDownloadStallMessage, PM_REMOVE)) ++count;
    return count;
  };

  std::thread progress([&] {
    // The done count stays 10 throughout: 31000 is 30 s after 1000 and brings the first request,
    // 61001 brings the second after 30 s more, and 20000, 31001, 40000 and 61002 bring none.
    for (uint64_t tick : {1000, 20000, 31000, 31001, 40000, 61001, 61002}) {
      now = tick;
      flow.OnDownloadProgress(10, 100, 10);
    }
  });
  // Joining first makes sure every posted stop request is queued before it is counted.
  progress.join();
  EXPECT_EQ(stopRequests(), 2) << "after 30 s and after 30 s more of standstill";
  EXPECT_EQ(w.channel.ProgressReports(), 7u) << "every report reaches the channel state";
}

TEST(StartFlowTest, TheGameClosingReportsItsRunUnlessItSaidItEndedOnItsOwn) {
  struct Case {
    const char* name;
    std::vector<std::string> messages;
    std::size_t addressQueries;
  } cases[] = {
      {"closed", {R"({"cmd":409})"}, 1},
      {"ended on its own, then closed", {R"({"cmd":295})", R"({"cmd":409})"}, 0},
  };
  for (const Case& c : cases) {
    FlowWorld w;
    // Serve comes before Begin so the /dump route is in place when the init data points dump_url
    // at it.
    w.Serve(JsonDoc::array({{{"method", "GET"}, {"path", "/dump"}, {"replies", {{{"body", R"({"code":0})"}}}}}}));
    ASSERT_TRUE(w.Begin(R"("game_dump_dir":"game/logs","dump_url":")" + w.place.services->url("/dump") + "\""))
        << c.name;
    w.Use();
    // Message 409 alone leads to one /dump query; 295 before it means the game ended on its own
    // and no query is made.
    for (const std::string& message : c.messages) w.app.context().OnGameMessage(message);
    // Handles anything the messages posted, so the /dump query has been made before the requests
    // are counted.
    DispatchPending();
    EXPECT_EQ(w.Requests("GET", "/dump"), c.addressQueries) << c.name;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
