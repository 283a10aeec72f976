// Whole runs of channel 3389: dvLauncher as the R2Games client starts it, beside the client
// stand-in and the demo game installed. The hall's login, coalesced with its heartbeat, reaches the
// game; the game's login report, payment and in-hall page reach the hall; the hall's close closes
// the game and the launcher ends with 0. A hall that falls silent gets the restart question, and
// OK restarts the game, while a question nobody answers holds no end; a hall that never answers ends
// the launcher with 157; a link that closes before the login ends it with 158, through the notice
// when the window is shown; a refused login, with the link closed after it, ends through the one
// notice of the refusal, whose OK leaves the exit code as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/app/app/exit_codes.h"
#include "kit/channel_run.h"
#include "kit/hall_stand_ins.h"
#include "kit/tcp_hall_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"

namespace {

using Json = nlohmann::json;

// The key the client stand-in holds (outside/halls/r2games/README.md).
constexpr char kR2RunAppKey[] = "5f3c9a0e7b214d6c8e1f2a3b4c5d6e7f";
// In the login text under a name that tells nothing of a secret: only the text as a whole is.
constexpr char kR2RunSign[] = "r2-login-auth-c41d9e";
const std::string kR2RunPay = R"({"amount":6,"item":"gem"})";

std::string R2RunLoginParam() { return std::string(R"({"uid":"42","auth":")") + kR2RunSign + R"("})"; }

Json R2RunLoginReply() { return {{"return_action", "init"}, {"code", 0}, {"data", {{"login_param", R2RunLoginParam()}}}}; }

Json R2RunRefusal() { return {{"return_action", "init"}, {"code", 1}}; }

Json R2Rule(const Json& match, const Json& steps) {
  return {{"on", "message"}, {"match", match}, {"steps", steps}};
}

std::vector<std::string> R2RunArgs(int port) {
  return {"port_id=" + std::to_string(port), "action_id=a1", "language=tc"};
}

class R2GamesRunTest : public testing::Test {
 protected:
  // launcherProgram: "" for the build's dvLauncher.
  explicit R2GamesRunTest(bool windowVisible = false, const std::string& launcherProgram = "")
      : run(Setup(windowVisible, launcherProgram)) {}

  static kit::ChannelRunSetup Setup(bool windowVisible, const std::string& launcherProgram = "") {
    kit::ChannelRunSetup setup;
    setup.opId = "3389";
    setup.windowVisible = windowVisible;
    setup.initFields = {{"op_app_key", kR2RunAppKey}};
    setup.launcherProgram = launcherProgram;
    return setup;
  }

  void StartHall(const Json& rules) {
    hall = std::make_unique<kit::TcpHallProcess>(kit::TcpHallProcess::Program("r2games"), run.installation.world.root(),
                                                 Json{{"rules", rules}}.dump());
  }
  // The hall's passive close, sent once the game runs.
  void HallClosesTheGame() {
    hall->SetScript(
        Json{{"rules",
              Json::array({{{"on", "load"}, {"steps", Json::array({{{"send", {{"action", "passive_close_game"}}}}})}}})}}
            .dump());
  }
  // A game that stays until it is closed; once it has started, the hall closes it, and the run
  // ends with 0.
  void RunUntilTheHallClosesTheGame() {
    run.InstallGame({{"stay_open", true}, {"on_close", Json::array({{{"cmd", 409}}})}});
    kit::ChildProcess launcher = run.StartLauncher(R2RunArgs(hall->port()));
    ASSERT_TRUE(kit::WaitUntil([&] { return run.installation.LogContains("[playhost] game start success."); },
                               std::chrono::seconds(120)))
        << "the game did not start";
    HallClosesTheGame();
    EXPECT_EQ(launcher.Wait(std::chrono::seconds(120)), 0);
  }
  std::ptrdiff_t LogLinesWith(const std::string& text) const {
    const std::vector<std::string> lines = run.installation.LogLines();
    return std::count_if(lines.begin(), lines.end(),
                         [&](const std::string& line) { return line.find(text) != std::string::npos; });
  }
  void ExpectNoSecretInTheLogs() const {
    EXPECT_EQ(run.SecretsInLogs({kR2RunAppKey, kR2RunSign}), std::vector<std::string>());
  }
  // The UI driver answers the notice's OK; its log, for the texts it saw.
  std::string AnswerTheNotice() {
    kit::TempWorld& world = run.installation.world;
    const std::string scriptLog = world.Path("script.log");
    world.SetEnv("DV_DUILIB_SCRIPT", world.WriteFile("script.xml", kit::AnswerNoticeOkScript()));
    world.SetEnv("DV_DUILIB_SCRIPT_LOG", scriptLog);
    return scriptLog;
  }

  // The hall refuses the login and closes the link half a second later; the player answers the
  // notice once the launcher has taken the close. One notice, of the refusal, whose OK ends the
  // launcher with the exit code left as it was.
  void RefuseTheLoginThenCloseTheLink() {
    StartHall(Json::array(
        {R2Rule({{"action", "init"}}, Json::array({{{"send", R2RunRefusal()}}, {{"waitMs", 500}}, {{"close", true}}}))}));
    run.InstallGame({});
    kit::TempWorld& world = run.installation.world;
    const std::string shown = world.Path("shown.txt");
    const std::string scriptLog = world.Path("script.log");
    const std::string go = world.Path("go");
    world.SetEnv("DV_DUILIB_SHOW", shown);
    world.SetEnv("DV_DUILIB_SCRIPT", world.WriteFile("script.xml", kit::AnswerNoticeOkWhenToldScript(go)));
    world.SetEnv("DV_DUILIB_SCRIPT_LOG", scriptLog);
    kit::ChildProcess launcher = run.StartLauncher(R2RunArgs(hall->port()));
    ASSERT_TRUE(kit::WaitUntil([&] { return run.installation.LogContains("[vtvgame hall] connect broken."); },
                               std::chrono::seconds(60)))
        << "the launcher did not take the link's close";
    world.WriteFile("go", "");

    ASSERT_EQ(launcher.Wait(std::chrono::seconds(60)), GAMELAUNCHER::kExitUnset & 0xFF)
        << "not ended by the refusal's notice; shown: " << kit::ReadFile(shown);
    ASSERT_TRUE(kit::WaitUntil([&] { return kit::ReadFile(scriptLog).find("[script] script done") != std::string::npos; }))
        << "the notice was not answered: " << kit::ReadFile(scriptLog);
    EXPECT_NE(kit::ReadFile(scriptLog).find("the box showed \"Notice\" \"Please restart the game.cause:disconnect\""),
              std::string::npos)
        << kit::ReadFile(scriptLog);
    const std::vector<std::string> lines = kit::WholeLines(shown);
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) {
                              return line.find("MsgBoxWnd") != std::string::npos &&
                                     line.find(" shown: ") != std::string::npos &&
                                     line.find("cause:disconnect") != std::string::npos;
                            }),
              1)
        << kit::ReadFile(shown);
    EXPECT_TRUE(run.installation.LogContains("[R2GamesChannelState] login failed."));
    EXPECT_FALSE(run.ReceivedParams().is_object()) << "the game started without a login";
    ExpectNoSecretInTheLogs();
  }

  kit::ChannelRun run;
  std::unique_ptr<kit::TcpHallProcess> hall;
};

// The window configured hidden: the refusal's notice shows all the same, and the link's close
// after it does not end the launcher under it.
TEST_F(R2GamesRunTest, ALoginRefusedThenTheLinkClosedEndsThroughTheRefusalsNotice) {
  RefuseTheLoginThenCloseTheLink();
}

TEST_F(R2GamesRunTest, ALoginWithAHeartbeatStartsTheGameWhoseRequestsReachTheHallUntilTheHallClosesIt) {
  StartHall(Json::array({R2Rule({{"action", "init"}}, Json::array({{{"merge", Json::array({"probe", R2RunLoginReply()})}}}))}));
  run.InstallGame({{"stay_open", true},
                   {"on_close", Json::array({{{"cmd", 409}}})},
                   {"commands", Json::array({{{"cmd", 272}, {"action", "R2Login_status"}, {"params", "0"}},
                                             {{"cmd", 264}, {"params", kR2RunPay}},
                                             {{"cmd", 263}, {"open_mode", 1}, {"params", R"({"url":"https://r2.test/shop"})"}}})}});
  kit::ChildProcess launcher = run.StartLauncher(R2RunArgs(hall->port()));

  const Json common = {{"action_id", "a1"}, {"version", 1}};
  ASSERT_TRUE(hall->WaitForMessage({{"action", "open_window"}, {"url", "https://r2.test/shop"}}, std::chrono::seconds(90)))
      << "the in-hall page did not reach the hall";
  ASSERT_TRUE(kit::WaitUntil([&] { return run.installation.LogContains("[playhost] game start success."); },
                             std::chrono::seconds(60)));
  hall->SetScript(Json{{"rules", Json::array({{{"on", "load"},
                                               {"steps", Json::array({{{"send", {{"action", "passive_close_game"}}}}})}}})}}
                      .dump());
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);

  const Json params = run.ReceivedParams();
  EXPECT_EQ(params.value("user_id", ""), "42");
  EXPECT_EQ(params.value("user_key", ""), R2RunLoginParam());
  EXPECT_EQ(params.value("lang", ""), "zh_TW");
  EXPECT_TRUE(hall->WaitForMessage({{"action", "login_report"}, {"login_status", 0}, {"action_id", "a1"}}));
  const auto pay = hall->WaitForMessage({{"action", "pay"}});
  ASSERT_TRUE(pay);
  EXPECT_EQ(*pay, (Json{{"action", "pay"}, {"action_id", "a1"}, {"version", 1}, {"amount", 6}, {"item", "gem"}, {"is_sub", 0}}));
  const auto reply = hall->WaitForMessage({{"return_action", "passive_close_game"}});
  ASSERT_TRUE(reply);
  EXPECT_EQ(*reply, (Json{{"return_action", "passive_close_game"}, {"action_id", "a1"}, {"version", 1}, {"code", 0},
                          {"msg", "close"}}));
  ExpectNoSecretInTheLogs();
}

// The runs that wait a timeout out, with the launcher of test_launcher/: the heartbeat's timeout
// and the connect timeout are seconds there, not the build's minute.
class R2GamesShortWaitRunTest : public R2GamesRunTest {
 protected:
  R2GamesShortWaitRunTest() : R2GamesRunTest(false, DV_R2GAMES_SHORT_WAIT_LAUNCHER) {}
};

// A hall that stops answering: after the timeout the player is asked (the system box, answered
// with its default OK), the hall hears "restart_game" and the game is closed.
TEST_F(R2GamesShortWaitRunTest, ASilentHallGetsTheRestartQuestionAndOkRestartsTheGame) {
  StartHall(Json::array({R2Rule({{"action", "init"}}, Json::array({{{"send", R2RunLoginReply()}}}))}));
  run.InstallGame({{"stay_open", true}, {"on_close", Json::array({{{"cmd", 409}}})}});
  const std::string errors = run.installation.world.Path("launcher_errors.txt");
  EXPECT_EQ(run.installation.RunKeepingErrors(errors, R2RunArgs(hall->port()), std::chrono::seconds(150)), 0);
  EXPECT_TRUE(hall->WaitForMessage({{"action", "restart_game"}, {"action_id", "a1"}}, std::chrono::seconds(5)));
  EXPECT_NE(kit::ReadFile(errors).find("Please restart the game.cause:Network disconnected [OK] [Cancel] -> OK"),
            std::string::npos)
      << kit::ReadFile(errors);
  const std::vector<Json> received = hall->Received();
  EXPECT_GE(std::count(received.begin(), received.end(), Json("h")), 2) << "the launcher sent no heartbeats";
  ExpectNoSecretInTheLogs();
}

// A player who has not answered the restart question yet holds no end of the launcher: the hall
// logs the player in and falls silent, the question opens over the game's window and stays open
// (the stand-in answers it after ten minutes), and then end() ends the run. The launcher must exit
// long before any answer; the time from end() to its exit is recorded.
class R2GamesOpenQuestionRunTest : public R2GamesShortWaitRunTest {
 protected:
  // The launcher's exit code; nothing when it did not end in time.
  std::optional<int> EndWithTheQuestionOpen(const std::function<void()>& end) {
    StartHall(Json::array({R2Rule({{"action", "init"}}, Json::array({{{"send", R2RunLoginReply()}}}))}));
    run.InstallGame({{"title", "R2 demo game"}, {"stay_open", true}, {"on_close", Json::array({{{"cmd", 409}}})}});
    run.installation.world.SetEnv("DV_WIN32_MESSAGE_BOX_DELAY_MS", "600000");
    const std::string errors = run.installation.world.Path("launcher_errors.txt");
    kit::ChildProcess launcher = run.installation.StartKeepingErrors(errors, R2RunArgs(hall->port()));
    const std::string question =
        "owned by \"R2 demo game\": Please restart the game.cause:Network disconnected [OK] [Cancel]";
    if (!kit::WaitUntil([&] { return kit::ReadFile(errors).find(question) != std::string::npos; },
                        std::chrono::seconds(120))) {
      ADD_FAILURE() << "no question over the game's window: " << kit::ReadFile(errors);
      return std::nullopt;
    }
    const auto ending = std::chrono::steady_clock::now();
    end();
    const std::optional<int> exitCode = launcher.Wait(std::chrono::seconds(30));
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - ending);
    RecordProperty("ms_from_end_to_exit", static_cast<int>(took.count()));
    std::printf("[ measure  ] from the end to the launcher's exit with the question open: %lld ms\n",
                static_cast<long long>(took.count()));
    EXPECT_TRUE(exitCode.has_value()) << "the end waited for the answer";
    return exitCode;
  }
};

// The hall asks the game to close; the game sends 409.
TEST_F(R2GamesOpenQuestionRunTest, TheGameClosingEndsTheLauncher) {
  EXPECT_EQ(EndWithTheQuestionOpen([&] { HallClosesTheGame(); }), std::optional<int>(0));
  EXPECT_FALSE(hall->FirstMessage({{"action", "restart_game"}})) << "an answer nobody gave was acted on";
}

// The game dies without a word: the launcher's own end is the first to stop the watchdog.
TEST_F(R2GamesOpenQuestionRunTest, TheGameDyingEndsTheLauncher) {
  EXPECT_EQ(EndWithTheQuestionOpen([&] { kit::KillProgramsUnder(run.installation.Path("game")); }),
            std::optional<int>(GAMELAUNCHER::kExitGameEndedUnexpectedly));
  EXPECT_FALSE(hall->FirstMessage({{"action", "restart_game"}})) << "an answer nobody gave was acted on";
}

// The hall drops the link; the disconnect notice is answered at once, and its close decides no
// exit code.
TEST_F(R2GamesOpenQuestionRunTest, TheHallDroppingTheLinkEndsTheLauncher) {
  AnswerTheNotice();
  EndWithTheQuestionOpen([&] {
    const Json dropTheLink = {{"on", "load"}, {"steps", Json::array({{{"close", true}}})}};
    hall->SetScript(Json{{"rules", Json::array({dropTheLink})}}.dump());
  });
}

TEST_F(R2GamesShortWaitRunTest, AHallThatNeverAnswersTheInitEndsTheLauncherWith157) {
  StartHall(Json::array());
  run.InstallGame({});
  EXPECT_EQ(run.RunLauncher(R2RunArgs(hall->port()), std::chrono::seconds(120)), 157);
  EXPECT_TRUE(hall->WaitForMessage({{"action", "init"}}));
  EXPECT_FALSE(run.ReceivedParams().is_object()) << "the game started without a login";
  ExpectNoSecretInTheLogs();
}

class R2GamesShownRunTest : public R2GamesRunTest {
 protected:
  R2GamesShownRunTest() : R2GamesRunTest(true) {}
};

// Nothing is left to wait for once the link is gone: a shown window tells the player, and the
// notice's OK ends the launcher with its code (a hidden one ends it at once: the shared hall-link
// run test).
TEST_F(R2GamesShownRunTest, ALinkClosedBeforeTheLoginEndsTheLauncherThroughTheNotice) {
  StartHall(Json::array({R2Rule({{"action", "init"}}, Json::array({{{"close", true}}}))}));
  run.InstallGame({});
  const std::string scriptLog = AnswerTheNotice();
  EXPECT_EQ(run.RunLauncher(R2RunArgs(hall->port()), std::chrono::seconds(60)), 158) << "the launcher hangs";
  const std::vector<std::string> lines = kit::WholeLines(scriptLog);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("\"Please restart the game.cause:disconnect\"") != std::string::npos;
  })) << "no disconnect notice";
  EXPECT_FALSE(run.ReceivedParams().is_object());
  ExpectNoSecretInTheLogs();
}

// No second notice over the refusal's.
TEST_F(R2GamesShownRunTest, ALoginRefusedThenTheLinkClosedEndsThroughTheRefusalsNotice) {
  RefuseTheLoginThenCloseTheLink();
}

// The hall's frames end at a TAB; a run of TABs ends no frame, and makes no line of the log.
TEST_F(R2GamesRunTest, AMegabyteOfTabsMakesNoFramesAndNoLines) {
  StartHall(Json::array(
      {R2Rule({{"action", "init"}},
              Json::array({{{"send", R2RunLoginReply()}}, {{"send", std::string(1 << 20, '\t')}, {"plain", true}}}))}));
  ASSERT_NO_FATAL_FAILURE(RunUntilTheHallClosesTheGame());
  EXPECT_LT(LogLinesWith("receive msg data:"), 5);
}

// A frame that never ends (megabytes without a TAB) is dropped up to its TAB, said once in the log,
// and the login right after it works.
TEST_F(R2GamesRunTest, AnEndlessFrameIsDroppedOnceAndTheLoginAfterItWorks) {
  const Json endless = {{"send", std::string(64 * 1024, 'x')}, {"plain", true}, {"times", 128}};
  const Json itsEnd = {{"send", "\t"}, {"plain", true}};
  StartHall(Json::array(
      {R2Rule({{"action", "init"}}, Json::array({endless, itsEnd, {{"merge", Json::array({"probe", R2RunLoginReply()})}}})),
       {{"on", "message"}, {"text", "h"}, {"steps", Json::array({{{"probe", true}}})}}}));
  ASSERT_NO_FATAL_FAILURE(RunUntilTheHallClosesTheGame());
  EXPECT_EQ(run.ReceivedParams().value("user_id", ""), "42");
  EXPECT_EQ(LogLinesWith("frame over 65536 bytes dropped"), 1);
  ExpectNoSecretInTheLogs();
}

TEST_F(R2GamesRunTest, ALineWithoutEveryKeyRefusesTheStart) {
  StartHall(Json::array());
  struct LineCase {
    const char* name;
    std::vector<std::string> args;
  };
  const LineCase cases[] = {
      {"one entry", {"port_id=" + std::to_string(hall->port())}},
      {"no language", {"port_id=" + std::to_string(hall->port()), "action_id=a1"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ChannelRun refused(Setup(false));
    refused.InstallGame({});
    EXPECT_EQ(refused.RunLauncher(c.args), 151);
  }
  EXPECT_TRUE(hall->events().empty()) << "a refused start linked to the hall";
}

// A port holding a secret's item, as a client passing on an address might write it: no link can
// start, and no file the run leaves (its log, its debugger output) shows the secret.
TEST_F(R2GamesRunTest, ASecretInsideThePortReachesNoFileInTheClear) {
  constexpr char kPortToken[] = "r2-port-token-7d3a";
  run.KeepDebugOutput();
  run.InstallGame({});

  EXPECT_EQ(run.RunLauncher({std::string("port_id=1?token=") + kPortToken, "action_id=a1", "language=tc"}), 151);

  EXPECT_TRUE(run.installation.LogContains("[vtvgame hall] connect (")) << "no line to search";
  EXPECT_EQ(run.SecretsInWorld({kPortToken}), std::vector<std::string>());
}

}  // namespace
