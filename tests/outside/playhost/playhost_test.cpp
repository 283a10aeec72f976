// playhost.dll and the demo game together, as real processes: the parameters travel over the link
// only, the game's commands come back in order on the library's thread, events reach the game,
// and no callback runs once "stop" has returned.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "kit/placed_program.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

using MessageFn = void (*)(const char*, void*);
using StartFn = int (*)(MessageFn, void*, const wchar_t*, const char*);
using StopFn = void (*)();
using PostEventFn = void (*)(const char*);

// What the library's callback delivered, and whether it came after "stop" returned.
struct Received {
  std::mutex lock;
  std::vector<std::string> messages;
  bool stopped = false;
  bool afterStop = false;

  static void OnMessage(const char* text, void* context) {
    auto* self = static_cast<Received*>(context);
    std::lock_guard<std::mutex> guard(self->lock);
    if (self->stopped) self->afterStop = true;
    self->messages.push_back(text);
  }
  std::vector<int> Commands() {
    std::lock_guard<std::mutex> guard(lock);
    std::vector<int> commands;
    for (const std::string& message : messages) commands.push_back(json::parse(message).at("cmd").get<int>());
    return commands;
  }
  size_t Count() {
    std::lock_guard<std::mutex> guard(lock);
    return messages.size();
  }
};

bool Gone(int pid) {
  // Our own zombie would still be there: the library reaps the game it started.
  return !fs::exists("/proc/" + std::to_string(pid));
}

class PlayhostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    module_ = LoadLibraryExW(fs::path(DV_PLAYHOST_LIBRARY).wstring().c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    ASSERT_NE(module_, nullptr);
    start_ = reinterpret_cast<StartFn>(GetProcAddress(module_, "start"));
    stop_ = reinterpret_cast<StopFn>(GetProcAddress(module_, "stop"));
    postEvent_ = reinterpret_cast<PostEventFn>(GetProcAddress(module_, "postEvent"));
    ASSERT_TRUE(start_ && stop_ && postEvent_);
  }
  void TearDown() override {
    stop_();
    for (int pid : started_) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, WNOHANG);
    }
    FreeLibrary(module_);
  }

  // The demo game as folder/name with its script beside it.
  std::string PlaceGame(const json& script, const std::string& name = "game.exe") {
    kit::PlaceProgram(DV_DEMO_GAME, gameDir_ + name);
    std::ofstream(gameDir_ + "game_script.json") << script.dump();
    return gameDir_ + name;
  }
  int Start(const std::string& exePath, const std::string& params) {
    const int pid = start_(&Received::OnMessage, &received_, fs::path(exePath).wstring().c_str(), params.c_str());
    if (pid != 0) started_.push_back(pid);
    return pid;
  }
  void Stop() {
    stop_();
    std::lock_guard<std::mutex> guard(received_.lock);
    received_.stopped = true;
  }

  kit::TempWorld world_;
  const std::string gameDir_ = world_.Path("games/demo/");
  HMODULE module_ = nullptr;
  StartFn start_ = nullptr;
  StopFn stop_ = nullptr;
  PostEventFn postEvent_ = nullptr;
  Received received_;
  std::vector<int> started_;
};

const json kParams = {{"account", "player-7"}, {"token", "k3y-0f-the-acc0unt"}, {"lang", "zh_CN"}, {"port", 9527}};

TEST_F(PlayhostTest, TheGameReceivesEveryParameterOverTheLink) {
  const std::string exe = PlaceGame({{"params_file", "params.json"}, {"window", false}});
  ASSERT_NE(Start(exe, kParams.dump()), 0);
  ASSERT_TRUE(kit::WaitForFile(gameDir_ + "params.json"));
  ASSERT_TRUE(kit::WaitUntil([&] { return json::accept(kit::ReadFile(gameDir_ + "params.json")); }));
  const json got = json::parse(kit::ReadFile(gameDir_ + "params.json"));
  for (const auto& [key, value] : kParams.items()) EXPECT_EQ(got.value(key, json()), value) << key;
  EXPECT_EQ(got.size(), kParams.size());
  EXPECT_EQ(fs::status(gameDir_ + "params.json").permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(PlayhostTest, TheParametersAreNeitherOnTheCommandLineNorInTheEnvironment) {
  const std::string exe = PlaceGame({{"window", false}, {"stay_open", true}});
  const int pid = Start(exe, kParams.dump());
  ASSERT_NE(pid, 0);
  const std::string proc = "/proc/" + std::to_string(pid) + "/";
  // The game runs in its own folder.
  ASSERT_TRUE(kit::WaitUntil([&] { return fs::read_symlink(proc + "cwd") == fs::path(gameDir_).parent_path(); }));
  // Read once the game runs: while the spawned child is still on its way there, these are the
  // test's own, or empty.
  std::error_code noLink;
  ASSERT_TRUE(kit::WaitUntil([&] { return fs::read_symlink(proc + "exe", noLink) == fs::canonical(exe); }));
  for (const char* file : {"cmdline", "environ"}) {
    // The new program's exe link is in place a moment before its argument and environment pages.
    std::string text;
    EXPECT_TRUE(kit::WaitUntil([&] { return !(text = kit::ReadFile(proc + file)).empty(); })) << file;
    for (const char* secret : {"k3y-0f-the-acc0unt", "player-7"}) {
      EXPECT_EQ(text.find(secret), std::string::npos) << secret << " in " << file;
    }
  }
}

TEST_F(PlayhostTest, TheGamesCommandsReachTheCallbackInOrder) {
  const json commands = json::array({{{"cmd", 257}, {"code", 0}},
                                     {{"cmd", 295}},
                                     {{"cmd", 288}, {"type", 1}, {"code", 2}, {"msg", "a line\nwith a break"}},
                                     {{"cmd", 408}, {"delay_ms", 20}},
                                     {{"cmd", 409}}});
  const std::string exe = PlaceGame({{"window", false}, {"commands", commands}});
  const int pid = Start(exe, kParams.dump());
  ASSERT_NE(pid, 0);
  ASSERT_TRUE(kit::WaitUntil([&] { return received_.Count() == 5; }));
  EXPECT_EQ(received_.Commands(), (std::vector<int>{257, 295, 288, 408, 409}));
  EXPECT_EQ(json::parse(received_.messages[2]).at("msg"), "a line\nwith a break");
  EXPECT_TRUE(kit::WaitUntil([&] { return Gone(pid); }));
}

// A command is a short line: one over 1 MiB is dropped whole, and the game's next line comes
// through.
TEST_F(PlayhostTest, ALineOverTheLimitIsDroppedAndTheNextOneDelivered) {
  constexpr size_t kLimit = 1 << 20;
  // {"cmd":288,"msg":"..."} as the game writes it: 20 bytes around the text.
  constexpr size_t kAround = 20;
  struct LineCase {
    const char* name;
    size_t lineBytes;
    std::vector<int> delivered;
  };
  const LineCase cases[] = {
      {"at the limit", kLimit, {288, 409}},
      {"one byte over", kLimit + 1, {409}},
      {"many times over", 8 * kLimit, {409}},
  };
  int round = 0;
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    const json commands =
        json::array({{{"cmd", 288}, {"msg", std::string(c.lineBytes - kAround, 'x')}}, {{"cmd", 409}}});
    ASSERT_EQ(commands[0].dump().size(), c.lineBytes);
    const std::string exe =
        PlaceGame({{"window", false}, {"commands", commands}}, "game-" + std::to_string(++round) + ".exe");
    ASSERT_NE(Start(exe, kParams.dump()), 0);
    // The last line comes after the long one: once it is here, the long one was read.
    ASSERT_TRUE(kit::WaitUntil(
        [&] {
          const std::vector<int> got = received_.Commands();
          return !got.empty() && got.back() == 409;
        },
        std::chrono::seconds(60)));
    Stop();
    EXPECT_EQ(received_.Commands(), c.delivered);
    std::lock_guard<std::mutex> guard(received_.lock);
    received_.messages.clear();
    received_.stopped = false;
  }
}

TEST_F(PlayhostTest, PostedEventsReachTheGame) {
  const json commands = json::array({{{"cmd", 262}, {"code", 0}}, {{"wait_event", true}}, {{"cmd", 409}}});
  const std::string exe = PlaceGame({{"window", false}, {"events_file", "events.txt"}, {"commands", commands}});
  ASSERT_NE(Start(exe, kParams.dump()), 0);
  ASSERT_TRUE(kit::WaitUntil([&] { return received_.Count() == 1; }));
  // A line feed inside the text does not split it.
  postEvent_("{\"event\":\"pay\"}\nsecond line");
  ASSERT_TRUE(kit::WaitUntil([&] { return received_.Count() == 2; }));
  EXPECT_EQ(received_.Commands(), (std::vector<int>{262, 409}));
  EXPECT_EQ(kit::ReadFile(gameDir_ + "events.txt"), "{\"event\":\"pay\"}\nsecond line\n");
}

// The game waits for an event before its window opens, so what came before is known to precede it.
TEST_F(PlayhostTest, TheGameSendsItsEarlyCommandsBeforeItsWindowAndItsCloseCommandsWhenClosed) {
  const json commands = json::array({{{"cmd", 272}, {"action", "early"}}, {{"wait_event", true}}, {{"cmd", 262}}});
  const std::string exe = PlaceGame({{"title", "Early game"},
                                     {"commands", commands},
                                     {"commands_before_window", 2},
                                     {"on_close", json::array({{{"cmd", 295}}, {{"cmd", 409}}})},
                                     {"stay_open", true}});
  const int pid = Start(exe, kParams.dump());
  ASSERT_NE(pid, 0);
  ASSERT_TRUE(kit::WaitUntil([&] { return received_.Count() == 1; }));
  EXPECT_EQ(FindWindowW(L"DvDemoGameWindow", L"Early game"), nullptr);

  postEvent_("open your window");
  HWND window = nullptr;
  ASSERT_TRUE(kit::WaitUntil([&] { return (window = FindWindowW(L"DvDemoGameWindow", L"Early game")) != nullptr; }));
  ASSERT_TRUE(kit::WaitUntil([&] { return received_.Count() == 2; }));
  PostMessageW(window, WM_CLOSE, 0, 0);
  ASSERT_TRUE(kit::WaitUntil([&] { return received_.Count() == 4; }));
  EXPECT_EQ(received_.Commands(), (std::vector<int>{272, 262, 295, 409}));
  EXPECT_TRUE(kit::WaitUntil([&] { return Gone(pid); }));
}

TEST_F(PlayhostTest, NoCallbackRunsOnceStopHasReturned) {
  json commands = json::array();
  for (int i = 0; i < 40; ++i) commands.push_back({{"cmd", 262}, {"code", 0}, {"delay_ms", 10}});
  const std::string exe = PlaceGame({{"window", false}, {"commands", commands}});
  const int pid = Start(exe, kParams.dump());
  ASSERT_NE(pid, 0);
  ASSERT_TRUE(kit::WaitUntil([&] { return received_.Count() >= 2; }));
  Stop();
  // The game sends on into a closed link and ends; nothing of it may reach the callback.
  ASSERT_TRUE(kit::WaitUntil([&] { return !fs::exists("/proc/" + std::to_string(pid) + "/fd/3"); }));
  std::lock_guard<std::mutex> guard(received_.lock);
  EXPECT_FALSE(received_.afterStop);
  EXPECT_LT(received_.messages.size(), 40u);
}

TEST_F(PlayhostTest, StartsAgainAfterStop) {
  const std::string exe = PlaceGame({{"window", false}, {"commands", json::array({{{"cmd", 409}}})}});
  const int first = Start(exe, kParams.dump());
  ASSERT_NE(first, 0);
  ASSERT_TRUE(kit::WaitUntil([&] { return received_.Count() == 1; }));
  stop_();
  const int second = Start(exe, kParams.dump());
  ASSERT_NE(second, 0);
  EXPECT_NE(second, first);
  EXPECT_TRUE(kit::WaitUntil([&] { return received_.Count() == 2; }));
}

struct UnstartableCase {
  const char* name;
  // Makes the path handed to "start" inside the game folder.
  std::string (*make)(const std::string& gameDir);
};

const UnstartableCase kUnstartable[] = {
    {"MissingExecutable", [](const std::string& dir) { return dir + "absent.exe"; }},
    {"NotExecutable",
     [](const std::string& dir) {
       std::ofstream(dir + "text.exe") << "not a program\n";
       return dir + "text.exe";
     }},
    {"Folder", [](const std::string& dir) { return dir; }},
};

class PlayhostUnstartableTest : public PlayhostTest, public ::testing::WithParamInterface<UnstartableCase> {};

TEST_P(PlayhostUnstartableTest, StartReturnsZero) {
  fs::create_directories(gameDir_);
  EXPECT_EQ(Start(GetParam().make(gameDir_), kParams.dump()), 0);
  postEvent_("{}");  // no game: dropped
}

std::string CaseName(const ::testing::TestParamInfo<UnstartableCase>& unstartable) { return unstartable.param.name; }

INSTANTIATE_TEST_SUITE_P(Cases, PlayhostUnstartableTest, ::testing::ValuesIn(kUnstartable), CaseName);

}  // namespace
