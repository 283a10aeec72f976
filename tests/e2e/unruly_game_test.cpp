// The whole run of the Epic channel with a game that does not end as it should: one whose process
// ends without saying it closed, one that floods the launcher with status commands before it
// closes, and one that goes on talking after it closed. Each run must end, with its exit code.
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "demo_run.h"
#include "kit/wait.h"
#include "windows.h"

namespace e2e {
namespace {

using Json = nlohmann::json;

constexpr int kClosedExitCode = 0;
constexpr int kEndedUnexpectedlyExitCode = 160;
// Installing the game and running it under the sanitizers on a loaded machine.
constexpr std::chrono::minutes kRunDeadline{3};

bool AnyLineHolds(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

Json Repeated(const Json& command, int times) {
  Json commands = Json::array();
  for (int i = 0; i < times; ++i) commands.push_back(command);
  return commands;
}

// How the game's process ends without command 409.
struct UnclosedEnding {
  const char* name;
  bool killed;  // SIGKILL while its window stays; otherwise it ends by itself after its commands
};

void PrintTo(const UnclosedEnding& ending, std::ostream* out) { *out << ending.name; }

class UnclosedGameTest : public ::testing::TestWithParam<UnclosedEnding> {};

TEST_P(UnclosedGameTest, EndsTheRunWithTheCodeOfAGameThatEndedUnexpectedly) {
  const UnclosedEnding& ending = GetParam();
  DemoRun run(
      Json{{"commands", Json::array({{{"cmd", 257}, {"code", 0}}, {{"cmd", 262}, {"code", 0}}})},
           {"stay_open", ending.killed},
           {"exit_code", 3}});
  kit::ChildProcess launcher = run.StartLauncher();
  if (ending.killed) {
    HWND game = nullptr;
    ASSERT_TRUE(
        kit::WaitUntil([&] { return (game = FindWindowW(L"DvDemoGameWindow", nullptr)) != nullptr; }, kRunDeadline))
        << "the game did not start";
    DWORD gamePid = 0;
    GetWindowThreadProcessId(game, &gamePid);
    ASSERT_NE(gamePid, 0u);
    kill(static_cast<pid_t>(gamePid), SIGKILL);
  }

  EXPECT_EQ(launcher.Wait(kRunDeadline), kEndedUnexpectedlyExitCode);
  const std::vector<std::string> log = run.installation.LogLines();
  EXPECT_TRUE(AnyLineHolds(log, "[channel context] the game ended without closing"));
  EXPECT_TRUE(AnyLineHolds(log, "[epic channel] game closed."));
}

const UnclosedEnding kUnclosedEndings[] = {{"Killed", true}, {"EndsByItself", false}};

INSTANTIATE_TEST_SUITE_P(Endings, UnclosedGameTest, ::testing::ValuesIn(kUnclosedEndings),
                         [](const ::testing::TestParamInfo<UnclosedEnding>& ending) { return ending.param.name; });

// Each status command changes the launcher window: the changes must not fill the window's queue
// and lose the close at the end.
struct StatusFlood {
  const char* name;
  Json command;
};

void PrintTo(const StatusFlood& flood, std::ostream* out) { *out << flood.name; }

class StatusFloodTest : public ::testing::TestWithParam<StatusFlood> {};

TEST_P(StatusFloodTest, ThenCloseEndsTheRun) {
  // In one write: the launcher gets the commands faster than it runs them.
  Json flood = GetParam().command;
  flood["repeat"] = 10000;
  const Json commands = Json::array({flood, {{"cmd", 409}}});
  DemoRun run(Json{{"commands", commands}});

  EXPECT_EQ(run.StartLauncher().Wait(kRunDeadline), kClosedExitCode);
}

const StatusFlood kStatusFloods[] = {
    {"Running", {{"cmd", 262}, {"code", 0}}},
    {"Verifying", {{"cmd", 258}}},
};

INSTANTIATE_TEST_SUITE_P(Floods, StatusFloodTest, ::testing::ValuesIn(kStatusFloods),
                         [](const ::testing::TestParamInfo<StatusFlood>& flood) { return flood.param.name; });

TEST(GameAfterClose, CommandsSentAfterCloseAreDropped) {
  // Enough before the close that the later commands are queued by the time it runs.
  Json commands = Repeated({{"cmd", 262}, {"code", 0}}, 2000);
  commands.push_back({{"cmd", 263}, {"params", R"({"url":"http://before.close/x"})"}});
  commands.push_back({{"cmd", 409}});
  commands.push_back({{"cmd", 263}, {"params", R"({"url":"http://after.exit/x"})"}});
  for (const Json& line : Repeated({{"cmd", 288}, {"type", 1}, {"code", 0}, {"msg", "said after the close"}}, 735)) {
    commands.push_back(line);
  }
  DemoRun run(Json{{"commands", commands}});

  EXPECT_EQ(run.StartLauncher().Wait(kRunDeadline), kClosedExitCode);
  EXPECT_FALSE(AnyLineHolds(run.installation.LogLines(), "said after the close"));
  // The shell's handler runs as a process of its own: the link opened before the close is
  // recorded once it has run, and one opened after it would have been opened later.
  ASSERT_TRUE(kit::WaitUntil([&] { return AnyLineHolds(run.OpenedLinks(), "before.close"); }));
  EXPECT_FALSE(AnyLineHolds(run.OpenedLinks(), "after.exit"));
}

}  // namespace
}  // namespace e2e
