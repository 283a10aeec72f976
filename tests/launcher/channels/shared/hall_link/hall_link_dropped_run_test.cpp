// Whole runs of every channel linked to a hall on this machine, beside its hall's stand-in that
// drops the link as soon as it has taken it, before a word: no launcher waits for ever. Each ends
// by itself, or once its player has answered the notice where its window tells of a lost hall,
// with its own exit code.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "core/app/app/exit_codes.h"
#include "kit/channel_run.h"
#include "kit/hall_stand_ins.h"
#include "kit/qq_lobby_process.h"
#include "kit/tcp_hall_process.h"

namespace {

using Json = nlohmann::json;
using std::chrono::seconds;

// A hall stand-in, kept running by process, listening on port.
struct StartedHall {
  std::shared_ptr<void> process;
  int port = 0;
};

StartedHall TcpHallDroppingEveryLink(const std::string& program, const std::string& folder) {
  auto hall = std::make_shared<kit::TcpHallProcess>(
      program, folder,
      Json{{"rules", Json::array({{{"on", "connect"}, {"steps", Json::array({{{"close", true}}})}}})}}.dump());
  return {hall, hall->port()};
}

// Before the upgrade's answer: the lobby's link never comes up.
StartedHall LobbyDroppingEveryLink(const std::string& folder) {
  auto lobby = std::make_shared<kit::QqLobbyProcess>(
      folder, Json{{"rules", Json::array({{{"on", "connect"}, {"steps", Json::array({{{"drop", true}}})}}})}}.dump());
  return {lobby, lobby->port()};
}

// The key the R2Games client stand-in holds (outside/halls/r2games/README.md).
constexpr char kR2AppKey[] = "5f3c9a0e7b214d6c8e1f2a3b4c5d6e7f";

struct DroppedLinkCase {
  const char* hall;
  const char* opId;
  Json initFields;
  std::function<StartedHall(const std::string& folder)> startHall;
  std::function<std::vector<std::string>(int port)> args;
  const char* brokenLog;  // the launcher's line for the lost link
  bool notice;            // the window tells the player, whose OK ends the launcher
  int exitCode;
};

TEST(HallLinkDroppedRun, ALinkDroppedBeforeTheLoginEndsEveryLinkedHallsLauncher) {
  const DroppedLinkCase cases[] = {
      {"R2Games: lost before the login, the hidden window ends the launcher at once",
       "3389",
       {{"op_app_key", kR2AppKey}},
       [](const std::string& folder) {
         return TcpHallDroppingEveryLink(kit::TcpHallProcess::Program("r2games"), folder);
       },
       [](int port) {
         return std::vector<std::string>{"port_id=" + std::to_string(port), "action_id=a1", "language=tc"};
       },
       "[vtvgame hall] connect broken.",
       false,
       GAMELAUNCHER::kExitHallLinkLost},
      {"DravonPC: lost right after it came up, no game runs yet", "3604", Json::object(),
       [](const std::string& folder) {
         return TcpHallDroppingEveryLink(kit::TcpHallProcess::Program("dravonpc"), folder);
       },
       [](int port) { return std::vector<std::string>{"port=" + std::to_string(port)}; },
       "[DravonPC hall] connect broken.", false, GAMELAUNCHER::kExitHallLinkLost},
      {"Veltrove: lost right after it came up, with the game started at once", "2728", Json::object(),
       [](const std::string& folder) {
         return TcpHallDroppingEveryLink(kit::TcpHallProcess::Program("veltrove"), folder);
       },
       [](int port) {
         return std::vector<std::string>{"account=vt_42", "g_id=7001",       "s_id=3",
                                         "op_id=2728",    "LanguageType=en", "port_id=" + std::to_string(port)};
       },
       "[vtvgame hall] connect broken.", false, GAMELAUNCHER::kExitHallLinkLost},
      {"Tencent lobby: never reached, the notice's OK ends the launcher, its exit code left as it was", "3127",
       Json::object(), LobbyDroppingEveryLink,
       [](int port) {
         return std::vector<std::string>{"id=7", "key=k", "port=" + std::to_string(port), "pfkey=p"};
       },
       "[tencent hall] connect broken.", true, GAMELAUNCHER::kExitUnset & 0xFF},
  };
  for (const DroppedLinkCase& c : cases) {
    SCOPED_TRACE(c.hall);
    kit::ChannelRunSetup setup;
    setup.opId = c.opId;
    setup.initFields = c.initFields;
    setup.windowVisible = false;
    kit::ChannelRun run(setup);
    // A game started without a login waits for the launcher's end and takes no window.
    run.InstallGame({{"stay_open", true}, {"window", false}});
    const StartedHall hall = c.startHall(run.installation.world.root());
    kit::TempWorld& world = run.installation.world;
    const std::string scriptLog = world.Path("script.log");
    if (c.notice) {
      world.SetEnv("DV_DUILIB_SCRIPT", world.WriteFile("script.xml", kit::AnswerNoticeOkScript()));
      world.SetEnv("DV_DUILIB_SCRIPT_LOG", scriptLog);
    }

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run.RunLauncher(c.args(hall.port), seconds(30)), c.exitCode) << "the launcher did not end by itself";
    std::cout << "[ timing ] " << c.hall << ": ended after "
              << std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count()
              << " ms\n";

    EXPECT_TRUE(run.installation.LogContains(c.brokenLog)) << "the link was not lost";
    if (c.notice) {
      const std::vector<std::string> lines = kit::WholeLines(scriptLog);
      EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find("\"Please restart the game.cause:disconnect\"") != std::string::npos;
      })) << "no disconnect notice";
    }
  }
}

}  // namespace
