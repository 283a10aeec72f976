// GameStartBridge over the real playhost.dll and the demo game as a child process: the window
// finder's reports, its end by Stop, MarkStopped and the bridge's destruction, the game's messages
// on the sink, the end of the game's process, and the failures to start.
#include "core/app/start/game_start_bridge.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "core/app/relay/game_message_sink.h"
#include "kit/child_process.h"
#include "kit/placed_program.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Fast searches, so that a game without a window is given up quickly.
constexpr GameStartBridgeLimits kQuick{std::chrono::milliseconds(50), std::chrono::milliseconds(10)};
// Searches that go on for the whole test unless something ends them.
constexpr GameStartBridgeLimits kEndless{std::chrono::hours(1), std::chrono::milliseconds(20)};

// The bridge calls these methods on its own threads while the test polls the getters, so each
// access goes through one lock and each getter returns a copy.
class RecordingSink : public GameMessageSink {
 public:
  void OnGameMessage(std::string message) override {
    std::lock_guard<std::mutex> lock(lock_);
    // Only each message's "cmd" number is kept; a message that is not JSON, or has no "cmd",
    // throws here.
    messages_.push_back(json::parse(message).at("cmd").get<int>());
  }
  void OnGameStarted(bool found) override {
    std::lock_guard<std::mutex> lock(lock_);
    started_.push_back(found);
  }
  void OnGameEnded(int processId) override {
    std::lock_guard<std::mutex> lock(lock_);
    // The number of messages already received is recorded at each end report, which shows whether
    // any message arrived after the end.
    endedAfter_.push_back(messages_.size());
    endedProcesses_.push_back(processId);
  }
  std::vector<int> endedProcesses() const {
    std::lock_guard<std::mutex> lock(lock_);
    return endedProcesses_;
  }
  // For each end reported, how many messages had come before it.
  std::vector<size_t> endedAfter() const {
    std::lock_guard<std::mutex> lock(lock_);
    return endedAfter_;
  }
  std::vector<int> messages() const {
    std::lock_guard<std::mutex> lock(lock_);
    return messages_;
  }
  std::vector<bool> started() const {
    std::lock_guard<std::mutex> lock(lock_);
    return started_;
  }

 private:
  mutable std::mutex lock_;
  std::vector<int> messages_;
  std::vector<bool> started_;
  std::vector<size_t> endedAfter_;
  std::vector<int> endedProcesses_;
};

const json kParams = {{"account", "player-7"}, {"token", "k3y-0f-the-acc0unt"}, {"lang", "en_US"}};

class GameStartBridgeTest : public ::testing::Test {
 protected:
  // The bridge is released first so its threads stop; then every game the test started is killed
  // and reaped.
  void TearDown() override {
    bridge_.reset();
    for (int pid : pids_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }

  // overwrite_existing lets a test replace a library that an earlier call placed in the same
  // folder.
  void PlaceLibrary(const std::string& library = DV_PLAYHOST_LIBRARY) {
    fs::create_directories(libraryDir_);
    fs::copy_file(library, libraryDir_ + "playhost.dll", fs::copy_options::overwrite_existing);
  }
  void PlaceGame(const json& script) {
    kit::PlaceProgram(DV_DEMO_GAME, gameDir_ + "game.exe");
    std::ofstream(gameDir_ + "game_script.json") << script.dump();
  }
  // Each window state is recorded under stateLock_, because the callback runs on the finder's
  // thread.
  void MakeBridge(GameStartBridgeLimits limits) {
    bridge_ = std::make_shared<GameStartBridge>(limits, fs::path(libraryDir_).wstring());
    bridge_->SetWindowStateCallback([this](bool shown) {
      std::lock_guard<std::mutex> lock(stateLock_);
      windowStates_.push_back(shown);
    });
  }
  bool Start(const std::string& exeName = "game.exe") {
    const bool started =
        bridge_->Start(fs::path(gameDir_).wstring(), fs::path(exeName).wstring(), kParams.dump(), &sink_);
    // Each nonzero pid is kept for TearDown, so a test that fails midway still leaves no game
    // running.
    if (bridge_->GetGamePid() != 0) pids_.push_back(bridge_->GetGamePid());
    return started;
  }
  std::vector<bool> windowStates() {
    std::lock_guard<std::mutex> lock(stateLock_);
    return windowStates_;
  }

  kit::TempWorld world_;
  const std::string libraryDir_ = world_.Path("launcher/");
  const std::string gameDir_ = world_.Path("games/demo/");
  RecordingSink sink_;
  std::mutex stateLock_;
  std::vector<bool> windowStates_;
  std::shared_ptr<GameStartBridge> bridge_;
  std::vector<int> pids_;
};

// Exactly one window is reported: it has the game's title and is owned by the game's pid. The last
// window state is "shown", and Stop adds nothing to the single true report.
TEST_F(GameStartBridgeTest, TheGamesWindowIsReportedOnce) {
  PlaceLibrary();
  PlaceGame({{"title", "Bridge test game"}, {"stay_open", true}});
  MakeBridge(kEndless);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(kit::WaitUntil([&] { return !sink_.started().empty(); }));
  const std::vector<HWND> windows = bridge_->GetGameWnds();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0], FindWindowW(nullptr, L"Bridge test game"));
  DWORD owner = 0;
  GetWindowThreadProcessId(windows[0], &owner);
  EXPECT_EQ(static_cast<int>(owner), bridge_->GetGamePid());
  ASSERT_FALSE(windowStates().empty());
  EXPECT_TRUE(windowStates().back());
  // The finder ended with its report: Stop finds nothing more to say.
  bridge_->Stop();
  EXPECT_EQ(sink_.started(), std::vector<bool>{true});
}

// The window appears 300 ms after the start, within the endless limits, so repeated searches still
// find it and report success once.
TEST_F(GameStartBridgeTest, AWindowThatComesLateIsFoundBySearchingAgain) {
  PlaceLibrary();
  PlaceGame({{"window_delay_ms", 300}, {"stay_open", true}});
  MakeBridge(kEndless);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(kit::WaitUntil([&] { return !sink_.started().empty(); }));
  EXPECT_EQ(sink_.started(), std::vector<bool>{true});
  EXPECT_EQ(bridge_->GetGameWnds().size(), 1u);
}

// The quick limits end the search soon, so the one report is a failure and no window is kept.
TEST_F(GameStartBridgeTest, AGameWithoutAWindowIsGivenUpAfterTheLastSearch) {
  PlaceLibrary();
  PlaceGame({{"window", false}, {"stay_open", true}});
  MakeBridge(kQuick);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(kit::WaitUntil([&] { return !sink_.started().empty(); }));
  bridge_->Stop();
  EXPECT_EQ(sink_.started(), std::vector<bool>{false});
  EXPECT_TRUE(bridge_->GetGameWnds().empty());
}

// Each command from the game must reach the sink in the order it was sent.
TEST_F(GameStartBridgeTest, TheGameGetsTheParametersAndItsCommandsReachTheSinkInOrder) {
  PlaceLibrary();
  const json commands = json::array({{{"cmd", 257}, {"code", 0}}, {{"cmd", 295}}, {{"cmd", 408}}, {{"cmd", 409}}});
  PlaceGame({{"params_file", "params.json"}, {"commands", commands}, {"stay_open", true}});
  MakeBridge(kEndless);
  ASSERT_TRUE(Start());
  ASSERT_TRUE(kit::WaitUntil([&] { return sink_.messages().size() == 4; }));
  EXPECT_EQ(sink_.messages(), (std::vector<int>{257, 295, 408, 409}));
  const json got = json::parse(kit::ReadFile(gameDir_ + "params.json"));
  // Each key of kParams must arrive with its value; value() turns a missing key into null, so a
  // missing key fails the comparison, while extra keys pass.
  for (const auto& [key, value] : kParams.items()) EXPECT_EQ(got.value(key, json()), value) << key;
}

// Events are refused before the start and after Stop; the line in events.txt shows that the posted
// text reached the game unchanged.
TEST_F(GameStartBridgeTest, PostEventReachesTheGameUntilStop) {
  PlaceLibrary();
  const json commands = json::array({{{"wait_event", true}}, {{"cmd", 409}}});
  PlaceGame({{"window", false}, {"events_file", "events.txt"}, {"commands", commands}, {"stay_open", true}});
  MakeBridge(kEndless);
  EXPECT_FALSE(bridge_->PostEvent("before the start"));
  ASSERT_TRUE(Start());
  EXPECT_TRUE(bridge_->PostEvent(R"({"event":"pay"})"));
  ASSERT_TRUE(kit::WaitUntil([&] { return sink_.messages() == std::vector<int>{409}; }));
  EXPECT_EQ(kit::ReadFile(gameDir_ + "events.txt"), "{\"event\":\"pay\"}\n");
  bridge_->Stop();
  EXPECT_FALSE(bridge_->PostEvent("after the stop"));
  EXPECT_EQ(bridge_->GetGamePid(), 0);
}

// The finder is joined inside Stop, so the reports counted here are final: at most one, and none
// of them success.
TEST_F(GameStartBridgeTest, StopDuringTheSearchEndsTheFinder) {
  PlaceLibrary();
  PlaceGame({{"window", false}, {"stay_open", true}});
  MakeBridge(kEndless);
  ASSERT_TRUE(Start());
  bridge_->Stop();
  // Joined: whatever the finder said, it said before Stop returned, and at most a failure.
  const std::vector<bool> said = sink_.started();
  EXPECT_LE(said.size(), 1u);
  EXPECT_EQ(std::count(said.begin(), said.end(), true), 0);
  EXPECT_EQ(bridge_->GetGamePid(), 0);
  EXPECT_TRUE(bridge_->GetGameWnds().empty());
}

// MarkStopped resets the pid at once; the window appearing 200 ms later must not be kept or
// reported, even after the test has waited for it to exist.
TEST_F(GameStartBridgeTest, AWindowShownAfterMarkStoppedIsNeitherKeptNorReported) {
  PlaceLibrary();
  PlaceGame({{"title", "Late game"}, {"window_delay_ms", 200}, {"stay_open", true}});
  MakeBridge(kEndless);
  ASSERT_TRUE(Start());
  bridge_->MarkStopped();
  EXPECT_EQ(bridge_->GetGamePid(), 0);
  ASSERT_TRUE(kit::WaitUntil([] { return FindWindowW(nullptr, L"Late game") != nullptr; }));
  bridge_->Stop();
  EXPECT_TRUE(bridge_->GetGameWnds().empty());
  const std::vector<bool> said = sink_.started();
  EXPECT_EQ(std::count(said.begin(), said.end(), true), 0);
}

// How the game's process ends without a word to the launcher.
struct GameEnding {
  const char* name;
  bool killed;  // by SIGKILL while it stays; otherwise it ends on its own after its commands
};

class GameStartBridgeEndTest : public GameStartBridgeTest, public ::testing::WithParamInterface<GameEnding> {};

// 2000 messages written just before the end must all be counted before the single end report,
// which carries the game's pid. A game that stays open is killed only after all 2000 messages have
// arrived, so both endings expect the same count.
TEST_P(GameStartBridgeEndTest, TheEndOfTheGamesProcessIsReportedOnceAfterItsMessages) {
  const GameEnding& ending = GetParam();
  PlaceLibrary();
  // Many lines written just before the end: they are all delivered before the end is reported.
  constexpr size_t kLines = 2000;
  json commands = json::array();
  for (size_t i = 0; i < kLines; ++i) commands.push_back({{"cmd", 262}, {"code", 0}});
  // stay_open follows killed: the game that is not killed exits with code 3 after its last
  // command.
  PlaceGame({{"window", false}, {"commands", commands}, {"stay_open", ending.killed}, {"exit_code", 3}});
  MakeBridge(kQuick);
  ASSERT_TRUE(Start());
  const int pid = bridge_->GetGamePid();
  if (ending.killed) {
    ASSERT_TRUE(kit::WaitUntil([&] { return sink_.messages().size() == kLines; }));
    kill(pid, SIGKILL);
  }
  // Delivering 2000 lines can be slow on a loaded machine, hence the 60 s limit.
  ASSERT_TRUE(kit::WaitUntil([&] { return !sink_.endedAfter().empty(); }, std::chrono::seconds(60)));
  bridge_->Stop();
  EXPECT_EQ(sink_.endedAfter(), std::vector<size_t>{kLines});
  EXPECT_EQ(sink_.endedProcesses(), std::vector<int>{pid});
}

const GameEnding kGameEndings[] = {{"EndsOnItsOwn", false}, {"Killed", true}};

// Each case's name becomes the test's suffix, as in Endings/GameStartBridgeEndTest/Killed.
INSTANTIATE_TEST_SUITE_P(Endings, GameStartBridgeEndTest, ::testing::ValuesIn(kGameEndings),
                         [](const ::testing::TestParamInfo<GameEnding>& ending) { return ending.param.name; });

// After MarkStopped, the game's end goes unreported. The test waits until the game's /proc entry
// disappears, which shows it was reaped, before calling Stop.
TEST_F(GameStartBridgeTest, AGameThatEndsAfterMarkStoppedIsNotReportedEnded) {
  PlaceLibrary();
  PlaceGame({{"window", false}, {"stay_open", true}});
  MakeBridge({std::chrono::milliseconds(50), std::chrono::milliseconds(10), std::chrono::milliseconds(10)});
  ASSERT_TRUE(Start());
  const int pid = bridge_->GetGamePid();
  bridge_->MarkStopped();
  kill(pid, SIGKILL);
  // The library reaps the game it started.
  ASSERT_TRUE(kit::WaitUntil([&] { return !fs::exists("/proc/" + std::to_string(pid)); }));
  bridge_->Stop();
  EXPECT_TRUE(sink_.endedAfter().empty());
}

// Releasing the bridge while its finder is still searching must end the finder too: no new report
// may appear in the next 500 ms.
TEST_F(GameStartBridgeTest, TheBridgeMayGoWhileItsFinderSearches) {
  PlaceLibrary();
  PlaceGame({{"window", false}, {"stay_open", true}});
  // A few searches: a finder that outlived the bridge would read it, and then report, soon after.
  MakeBridge({std::chrono::milliseconds(100), std::chrono::milliseconds(50)});
  ASSERT_TRUE(Start());
  bridge_.reset();
  const std::vector<bool> said = sink_.started();
  EXPECT_LE(said.size(), 1u);
  // The WaitUntil is expected to time out, so this line always takes the full 500 ms.
  EXPECT_FALSE(kit::WaitUntil([&] { return sink_.started().size() > said.size(); }, std::chrono::milliseconds(500)));
}

// The callback asks the bridge for its windows from the finder's thread; this can only return if
// the bridge does not hold its own lock while calling back.
TEST_F(GameStartBridgeTest, TheReportsMayAskTheBridgeForTheWindow) {
  PlaceLibrary();
  PlaceGame({{"stay_open", true}});
  MakeBridge(kEndless);
  // Called on the finder's thread: a lock of the bridge held around it would never be had again.
  std::vector<HWND> seen;
  bridge_->SetWindowStateCallback([&](bool shown) {
    std::lock_guard<std::mutex> lock(stateLock_);
    if (shown) seen = bridge_->GetGameWnds();
    windowStates_.push_back(shown);
  });
  ASSERT_TRUE(Start());
  ASSERT_TRUE(kit::WaitUntil([&] { return !sink_.started().empty(); }));
  // The lock is held so that seen is read only once the callback has finished writing it.
  std::lock_guard<std::mutex> lock(stateLock_);
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen, bridge_->GetGameWnds());
}

TEST_F(GameStartBridgeTest, TheWindowListIsReadWhileTheFinderWritesIt) {
  PlaceLibrary();
  PlaceGame({{"window_delay_ms", 100}, {"stay_open", true}});
  // A 5 ms search interval, with a window delayed by 100 ms, makes the finder write its list while
  // the test keeps reading it.
  MakeBridge({std::chrono::hours(1), std::chrono::milliseconds(5)});
  ASSERT_TRUE(Start());
  // Nothing orders these reads after the finder's write but the bridge itself, as on the UI
  // thread, which asks whenever it likes.
  std::vector<HWND> seen;
  ASSERT_TRUE(kit::WaitUntil(
      [&] {
        seen = bridge_->GetGameWnds();
        return !seen.empty();
      },
      std::chrono::seconds(10), std::chrono::milliseconds(0)));
  ASSERT_EQ(seen.size(), 1u);
  // The handle read concurrently must still name a live window, not a partly written value.
  EXPECT_TRUE(IsWindow(seen[0]));
}

// Two starts of the game in a fresh process, writing the window states the bridge announced.
// Arguments: the library's folder, the game's folder, the result file.
KIT_CHILD_MODE(two_game_starts) {
  // Exit codes: 2 for a wrong argument count, 3 for a failed start, 4 for a report that did not
  // come within 60 s.
  if (args.size() != 3) return 2;
  GameStartBridge bridge(kEndless, fs::path(args[0]).wstring());
  std::mutex lock;
  std::string states;
  bridge.SetWindowStateCallback([&](bool shown) {
    std::lock_guard<std::mutex> guard(lock);
    states += shown ? "shown " : "hidden ";
  });
  RecordingSink sink;
  std::vector<int> games;
  // The same bridge starts the game twice; round n waits until n start reports have arrived.
  for (size_t round = 1; round <= 2; ++round) {
    if (!bridge.Start(fs::path(args[1]).wstring(), L"game.exe", "{}", &sink)) return 3;
    games.push_back(bridge.GetGamePid());
    if (!kit::WaitUntil([&] { return sink.started().size() == round; }, std::chrono::seconds(60))) return 4;
  }
  bridge.Stop();
  // Stop ends the bridge's work, but both games still run, so both are killed here.
  for (int pid : games) kill(pid, SIGKILL);
  // The lock keeps a late callback from changing states while the file is written.
  std::lock_guard<std::mutex> guard(lock);
  std::ofstream(args[2]) << states;
  return 0;
}

// The expected file traces as follows: the first start says "hidden" and then "shown"; the second
// start, in the same process, says only "shown".
TEST_F(GameStartBridgeTest, OnlyTheProcesssFirstStartSaysNoWindowIsShown) {
  PlaceLibrary();
  PlaceGame({{"stay_open", true}});
  const std::string result = world_.Path("states.txt");
  kit::ChildProcess child = kit::ChildProcess::StartMode("two_game_starts", {libraryDir_, gameDir_, result});
  // Two games started and shown one after the other: a loaded machine takes a while.
  ASSERT_EQ(child.Wait(std::chrono::minutes(3)), 0);
  EXPECT_EQ(kit::ReadFile(result), "hidden shown shown ");
}

struct StartFailure {
  const char* name;
  // Exactly one of library and libraryText is set, or neither, which leaves no playhost.dll at
  // all.
  const char* library;      // copied as playhost.dll; null: none
  const char* libraryText;  // written as playhost.dll instead; null: none
  const char* exeName;
  bool libraryLoaded;  // afterwards
};

// Only NoExecutable has a library that loads. Its start fails because absent.exe does not exist,
// yet the library stays loaded and PostEvent still succeeds.
const StartFailure kFailures[] = {
    {"NoLibrary", nullptr, nullptr, "game.exe", false},
    {"LibraryWithoutTheExports", DV_BROWSER_WND_LIBRARY, nullptr, "game.exe", false},
    {"NotALibrary", nullptr, "not a shared library\n", "game.exe", false},
    {"NoExecutable", DV_PLAYHOST_LIBRARY, nullptr, "absent.exe", true},
};

class GameStartBridgeFailureTest : public GameStartBridgeTest, public ::testing::WithParamInterface<StartFailure> {};

TEST_P(GameStartBridgeFailureTest, StartFails) {
  const StartFailure& failure = GetParam();
  if (failure.library) PlaceLibrary(failure.library);
  if (failure.libraryText) {
    fs::create_directories(libraryDir_);
    std::ofstream(libraryDir_ + "playhost.dll") << failure.libraryText;
  }
  PlaceGame({{"stay_open", true}});
  MakeBridge(kQuick);
  EXPECT_FALSE(Start(failure.exeName));
  EXPECT_EQ(bridge_->GetGamePid(), 0);
  // GetModuleHandleW on the copied file's path shows whether the bridge left that library loaded
  // after the failed start.
  EXPECT_EQ(GetModuleHandleW(fs::path(libraryDir_ + "playhost.dll").wstring().c_str()) != nullptr,
            failure.libraryLoaded);
  EXPECT_EQ(bridge_->PostEvent("{}"), failure.libraryLoaded);
  bridge_->Stop();
  // A failed start never starts the finder, so Stop produces no start report.
  EXPECT_TRUE(sink_.started().empty());
}

std::string CaseName(const ::testing::TestParamInfo<StartFailure>& failure) { return failure.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, GameStartBridgeFailureTest, ::testing::ValuesIn(kFailures), CaseName);

}  // namespace
}  // namespace GAMELAUNCHER
