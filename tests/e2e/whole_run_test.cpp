// The whole run of the Epic channel, headless: dvLauncher installs the game from the services'
// package, starts it through playhost.dll, relays its commands and ends with it; then starts the
// installed game without a download. A second launcher during a run ends at once, and a game that
// hands the player back ends the run with the Epic Games launcher's link opened after the log ends.
// The pages the game opens in the browser are opened as written or decoded once.
// A player the game reports kicked out answers the launcher's notice, as a scripted person.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "demo_run.h"
#include "kit/hall_stand_ins.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "windows.h"

namespace e2e {
namespace {

using Json = nlohmann::json;

constexpr int kGameClosed = 0;
constexpr int kSecondInstance = 149;
constexpr int kKickedOut = 156;
constexpr int kNothingDecided = 999 & 0xFF;  // what a shell sees of 999

bool Holds(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

bool HasEvent(const std::vector<std::string>& events, const char* id) {
  return std::find(events.begin(), events.end(), id) != events.end();
}

const Json kRelayedScript = {
    {"commands", Json::array({{{"cmd", 257}, {"code", 0}},
                              {{"cmd", 288}, {"type", 1}, {"code", 2}, {"msg", "first line of the game"}},
                              {{"cmd", 288}, {"type", 3}, {"code", 4}, {"msg", "second line of the game"}},
                              {{"cmd", 295}},
                              {{"cmd", 409}}})}};

TEST(WholeRun, InstallsStartsRelaysAndEndsWithTheGameThenStartsTheInstalledGameWithoutADownload) {
  DemoRun run(kRelayedScript);

  EXPECT_EQ(run.RunLauncher(), kGameClosed);

  const Json params = run.ReceivedParams();
  ASSERT_TRUE(params.is_object()) << "the game received no parameter JSON";
  struct ParamCase {
    const char* key;
    Json value;
  };
  const ParamCase expected[] = {
      {"test", 0},
      {"game_root_path", run.GameFolder()},
  };
  for (const ParamCase& c : expected) {
    EXPECT_EQ(params.value(c.key, Json()), c.value) << c.key;
  }
  const Json gameFields = DemoRun::GameFields();
  for (const auto& field : gameFields.items()) {
    EXPECT_EQ(params.value(field.key(), Json()), field.value()) << field.key();
  }
  EXPECT_TRUE(params.value("game_type", Json()).is_number_integer());
  for (const char* absent : {"user_key", "op_game_name", "collect_url"}) {
    EXPECT_FALSE(params.contains(absent)) << absent;
  }

  const std::vector<std::string> log = run.installation.LogLines();
  for (const char* line :
       {"[channel context] type:1,code:2,msg:first line of the game",
        "[channel context] type:3,code:4,msg:second line of the game", "[epic channel] game closed."}) {
    EXPECT_TRUE(Holds(log, line)) << line;
  }

  const std::string verIni = kit::ReadFile(run.GameFolder() + "ver.ini");
  EXPECT_NE(verIni.find("1.0.1"), std::string::npos) << verIni;
  EXPECT_NE(verIni.find("ver_code=1"), std::string::npos) << verIni;

  const std::vector<std::string> events = run.installation.ReportedEvents();
  struct EventCase {
    const char* report;
    const char* id;
  };
  const EventCase reports[] = {
      {"start program", "80002"},      {"version check", "80011"}, {"package installed", "80014"},
      {"updated, game next", "80015"}, {"game start", "80020"},    {"exit", "80003"},
  };
  for (const EventCase& c : reports) {
    EXPECT_TRUE(HasEvent(events, c.id)) << c.report << " (" << c.id << ") was not reported";
  }

  const int downloads = run.PackageGets();
  EXPECT_GT(downloads, 0);
  EXPECT_EQ(run.RunLauncher(), kGameClosed);
  EXPECT_EQ(run.PackageGets(), downloads) << "the second run downloaded the package again";
}

// Commands whose verdict is the run's exit code reach the channel state, which ends the run at once
// when its window is not visible.
TEST(WholeRun, TheGamesVerdictsEndTheRunWithTheirExitCodes) {
  struct VerdictCase {
    const char* name;
    Json command;
    int exitCode;
  };
  const VerdictCase cases[] = {
      {"association failed", {{"cmd", 257}, {"code", 3}}, 153},
      {"verification failed", {{"cmd", 259}, {"code", 2}}, 155},
      {"kicked out", {{"cmd", 289}}, 156},
  };
  for (const VerdictCase& c : cases) {
    SCOPED_TRACE(c.name);
    DemoRun run(Json{{"commands", Json::array({c.command})}, {"stay_open", true}}, false);
    EXPECT_EQ(run.RunLauncher(), c.exitCode);
    if (HWND game = FindWindowW(L"DvDemoGameWindow", nullptr)) PostMessageW(game, WM_CLOSE, 0, 0);
  }
}

TEST(WholeRun, ASecondLauncherStartedDuringTheRunEndsWith149) {
  DemoRun run(Json{{"commands", Json::array({{{"cmd", 257}, {"code", 0}}})}, {"stay_open", true}});
  kit::ChildProcess first = run.StartLauncher();
  ASSERT_TRUE(kit::WaitForFile(run.installation.world.Path("received_params.json"), std::chrono::seconds(60)))
      << "the game did not start";

  EXPECT_EQ(run.RunLauncher(), kSecondInstance);

  // The game ends with its window; the launcher it leaves is ended with the test.
  if (HWND game = FindWindowW(L"DvDemoGameWindow", nullptr)) PostMessageW(game, WM_CLOSE, 0, 0);
}

TEST(WholeRun, AGameThatHandsThePlayerBackEndsTheRunAndTheEpicLinkOpensAfterTheLogEnds) {
  DemoRun run(Json{{"commands", Json::array({{{"cmd", 257}, {"code", 0}}, {{"cmd", 408}}})}});

  EXPECT_EQ(run.RunLauncher(), kNothingDecided);

  // The shell's handler runs as a process of its own, and may record after the launcher ended.
  ASSERT_TRUE(kit::WaitUntil([&] { return !run.OpenedLinks().empty(); }, std::chrono::seconds(30)));
  EXPECT_EQ(run.OpenedLinks(),
            std::vector<std::string>{"after END com.epicgames.launcher://apps/demo-namespace%3A"
                                     "0123456789abcdef0123456789abcdef%3Afedcba9876543210fedcba9876543210"
                                     "?action=launch&silent=true"});
}

// Pages the game asks to open in the browser: an address it wrote out opens as written, one it
// encoded whole opens decoded once, and what is no web page either way opens nothing.
TEST(WholeRun, TheGamesPagesOpenAsWrittenOrDecodedOnce) {
  const auto openPage = [](int mode, const std::string& url) {
    return Json{{"cmd", 263}, {"open_mode", mode}, {"params", Json{{"url", url}}.dump()}};
  };
  DemoRun run(Json{{"commands", Json::array({{{"cmd", 257}, {"code", 0}},
                                             openPage(2, "file%3A%2F%2F%2Fbin%2Fsh"),
                                             openPage(0, "javascript:alert(1)"),
                                             openPage(2, "http%3A%2F%2Fe2e.invalid%2Fp%20q+r"),
                                             openPage(0, "https://e2e.invalid/o?return=https%3A%2F%2Fe2e.invalid%2Fb"),
                                             {{"cmd", 409}}})}});

  EXPECT_EQ(run.RunLauncher(), kGameClosed);

  const std::vector<std::string> expected = {"http://e2e.invalid/p q r",
                                             "https://e2e.invalid/o?return=https%3A%2F%2Fe2e.invalid%2Fb"};
  std::vector<std::string> opened;
  // Each link's handler runs as a process of its own, in no set order, and may record late.
  ASSERT_TRUE(kit::WaitUntil(
      [&] {
        opened.clear();
        for (const std::string& line : run.OpenedLinks()) opened.push_back(line.substr(line.find("END ") + 4));
        std::sort(opened.begin(), opened.end());
        return opened.size() >= expected.size();
      },
      std::chrono::seconds(30)));
  EXPECT_EQ(opened, expected);
}

// The notice waits for its answer: only the scripted click on its OK ends the run.
TEST(WholeRun, AKickedOutPlayerClicksOkOnTheNoticeAndTheRunEndsWith156) {
  DemoRun run(Json{{"commands", Json::array({{{"cmd", 289}}})}, {"stay_open", true}});
  kit::TempWorld& world = run.installation.world;
  const std::string scriptLog = world.Path("script.log");
  world.SetEnv("DV_DUILIB_SCRIPT", world.WriteFile("script.xml", kit::AnswerNoticeOkScript()));
  world.SetEnv("DV_DUILIB_SCRIPT_LOG", scriptLog);

  EXPECT_EQ(run.RunLauncher(), kKickedOut);

  std::vector<std::string> lines = kit::WholeLines(scriptLog);
  const std::string shown = "[script] step 2: the box showed";
  const auto box = std::find_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.rfind(shown, 0) == 0; });
  ASSERT_NE(box, lines.end());
  EXPECT_NE(box->find("\"Please restart the game.cause:invalid user token\""), std::string::npos) << *box;
  lines.erase(box);
  EXPECT_EQ(lines, (std::vector<std::string>{"[script] script of 2 steps started",
                                             "[script] step 1: wait for btn_apply in MsgBoxWnd to show \"OK\"",
                                             "[script] step 1 done", "[script] step 2: answer MsgBoxWnd with btn_apply",
                                             "[script] step 2 done", "[script] script done"}));
  if (HWND game = FindWindowW(L"DvDemoGameWindow", nullptr)) PostMessageW(game, WM_CLOSE, 0, 0);
}

}  // namespace
}  // namespace e2e
