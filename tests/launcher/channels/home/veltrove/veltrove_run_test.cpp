// Whole runs of channel 2728: dvLauncher as the Veltrove hall starts it, beside the hall stand-in
// and the demo game installed. The hall's login reaches the game exactly as the game asks for it,
// merged with a probe or split across writes; the hall hears the bind, the probe's answer, the
// login reply, the game's process id, its payment and its end; a hall that goes ends the launcher
// with 158, a line without a key with 151.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kit/channel_run.h"
#include "kit/tcp_hall_process.h"
#include "kit/wait.h"
#include "windows.h"

namespace {

using Json = nlohmann::json;

// The ticket the hall's login carries; the logs are searched for it and must not contain it.
constexpr char kVeltroveRunTicket[] = "ESDK-TICKET-7f3a1c";
// The demo game's window class, used to find its window and post WM_CLOSE to it.
constexpr wchar_t kVeltroveGameClass[] = L"DvDemoGameWindow";
// The payment the game sends; the launcher forwards it with msg_id replaced by 13.
const std::string kVeltrovePay = R"({"amount":6,"item":"gem","msg_id":"x"})";

// The hall's login message for player "vt_42" with the run's ticket.
Json VeltroveLogin() {
  return {{"vtv_id", "V-88"},
          {"client_id", "C-5"},
          {"msg_id", "1"},
          {"code", {{"code", 0}, {"data", {{"account", "vt_42"}, {"type", "phone"},
                                           {"game_data", {{"esdk_ticket", kVeltroveRunTicket}}}}}}}};
}

// The login data the game gets, as the launcher's compact writer puts it.
std::string ExpectedLoginData() {
  // user_id 42 is taken from account vt_42, login_sdk_name from type, and esdk_ticket from
  // game_data. The keys are in the compact writer's order, and the text ends with a newline.
  return std::string(R"({"data":"","esdk_ticket":")") + kVeltroveRunTicket +
         R"(","msg":"\u6210\u529f","status":1,"userinfo":{"login_sdk_name":"phone","user_id":"42"}})" + "\n";
}

// The hall's script: what it does when the launcher's bind comes.
std::string OnBind(const Json& steps) {
  // One rule: when a message with msg_id 9 arrives, which is the launcher's bind, the hall runs
  // the given steps.
  return Json{{"rules", Json::array({{{"on", "message"}, {"match", {{"msg_id", "9"}}}, {"steps", steps}}})}}.dump();
}

// The six keys in the hall's form; port_id points the launcher at the hall's listening port.
std::vector<std::string> VeltroveArgs(int port) {
  return {"account=vt_42", "g_id=7001", "s_id=3", "op_id=2728", "LanguageType=en", "port_id=" + std::to_string(port)};
}

class VeltroveRunTest : public testing::Test {
 protected:
  explicit VeltroveRunTest(bool windowVisible = false) : run(Setup(windowVisible)) {}

  static kit::ChannelRunSetup Setup(bool windowVisible) {
    kit::ChannelRunSetup setup;
    setup.opId = "2728";
    setup.windowVisible = windowVisible;
    return setup;
  }

  void StartHall(const std::string& script) {
    hall = std::make_unique<kit::TcpHallProcess>(kit::TcpHallProcess::Program("veltrove"),
                                                 run.installation.world.root(), script);
  }
  // Polls the installation's log for up to 60 seconds for the line written when the game starts.
  bool GameStarted() const {
    return kit::WaitUntil([&] { return run.installation.LogContains("[playhost] game start success."); },
                          std::chrono::seconds(60));
  }
  void ExpectNoTicketInTheLogs() const {
    EXPECT_EQ(run.SecretsInLogs({kVeltroveRunTicket}), std::vector<std::string>());
  }

  kit::ChannelRun run;
  std::unique_ptr<kit::TcpHallProcess> hall;
};

TEST_F(VeltroveRunTest, ALoginMergedWithAProbeReachesTheGameAndTheHallHearsEveryStep) {
  // On the bind, the hall writes the probe and the login in a single write. The game then waits
  // for the login event, sends kVeltrovePay, and runs the other two commands.
  StartHall(OnBind(Json::array({{{"merge", Json::array({"probe", VeltroveLogin()})}}})));
  run.InstallGame({{"events_file", "events.txt"},
                   {"commands", Json::array({{{"cmd", 512}, {"delay_ms", 1000}},
                                             {{"wait_event", true}},
                                             {{"cmd", 264}, {"params", kVeltrovePay}},
                                             {{"cmd", 409}, {"delay_ms", 300}}})}});
  kit::ChildProcess launcher = run.StartLauncher(VeltroveArgs(hall->port()));
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(90)), 0);

  const Json bind = Json{{"account", "vt_42"}, {"g_id", "7001"}, {"s_id", "3"}, {"op_id", "2728"}, {"msg_id", "9"}};
  EXPECT_TRUE(hall->WaitForMessage(bind)) << "no bind";
  // The probe's answer is the plain text "0", not an enciphered message.
  EXPECT_TRUE(hall->WaitFor([](const Json& e) { return e.value("text", "") == "0" && e.value("plain", false); }))
      << "the probe was not answered";

  const Json event = Json::parse(kit::ReadFile(run.GameFolder() + "events.txt"));
  EXPECT_EQ(event.value("cmd", ""), "exeToGameLogin");
  EXPECT_EQ(event.value("data", ""), ExpectedLoginData());

  // The login reply's data is the bind's fields plus the session ids and msg_id 1.
  Json replyData = bind;
  replyData.update({{"vtv_id", "V-88"}, {"client_id", "C-5"}, {"msg_id", "1"}});
  EXPECT_TRUE(hall->WaitForMessage({{"errcode", 0}, {"msg", "成功"}, {"data", replyData}})) << "no login reply";
  const auto pay = hall->WaitForMessage({{"msg_id", "13"}});
  ASSERT_TRUE(pay) << "the payment did not reach the hall";
  // The forwarded payment is the game's params with msg_id 13, the session ids, and game_id taken
  // from g_id.
  EXPECT_EQ(*pay, (Json{{"amount", 6}, {"item", "gem"}, {"msg_id", "13"}, {"vtv_id", "V-88"}, {"client_id", "C-5"},
                        {"game_id", "7001"}}));
  EXPECT_TRUE(hall->WaitFor([](const Json& e) { return e.value("text", "") == "{\"cmd\":\"game_exit\"}\n"; }))
      << "the hall was not told the game exited";
  ExpectNoTicketInTheLogs();
}

TEST_F(VeltroveRunTest, ALoginSplitAcrossWritesAfterTheGameStartedReportsTheGamesProcess) {
  // The bind gets no steps, so the login only comes after the game is up.
  StartHall(OnBind(Json::array()));
  run.InstallGame({{"stay_open", true}, {"on_close", Json::array({{{"cmd", 409}}})}});
  kit::ChildProcess launcher = run.StartLauncher(VeltroveArgs(hall->port()));
  ASSERT_TRUE(GameStarted());
  ASSERT_TRUE(hall->WaitForMessage({{"msg_id", "9"}}));

  // The new script runs on load and sends the login split at byte 21 over two writes.
  hall->SetScript(Json{{"rules", Json::array({{{"on", "load"},
                                               {"steps", Json::array({{{"split", VeltroveLogin()}, {"at", 21}}})}}})}}
                      .dump());
  const auto pid = hall->WaitForMessage({{"msg_id", "20"}});
  ASSERT_TRUE(pid) << "no process id after a split login";
  EXPECT_EQ(pid->value("vtv_id", ""), "V-88");
  EXPECT_EQ(pid->value("client_id", ""), "C-5");
  // The message with msg_id 20 carries the session ids and a positive gamePId.
  EXPECT_GT(std::stoi(pid->value("gamePId", "0")), 0);

  // The game stays open until its window is closed here; on close it runs command 409 and the
  // launcher exits with 0.
  PostMessageW(FindWindowW(kVeltroveGameClass, nullptr), WM_CLOSE, 0, 0);
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);
  EXPECT_TRUE(hall->WaitFor([](const Json& e) { return e.value("text", "") == "{\"cmd\":\"game_exit\"}\n"; }));
  ExpectNoTicketInTheLogs();
}

class VeltroveShownRunTest : public VeltroveRunTest {
 protected:
  VeltroveShownRunTest() : VeltroveRunTest(true) {}
};

// The hall goes while the game runs: the player is told, and the launcher ends with 158 once the
// notice is answered.
TEST_F(VeltroveShownRunTest, AHallThatGoesEndsTheLauncherWith158AfterTheNotice) {
  // The hall sends the login, waits 300 ms, and then closes the link while the game keeps running.
  StartHall(OnBind(Json::array({{{"merge", Json::array({VeltroveLogin()})}}, {{"waitMs", 300}}, {{"close", true}}})));
  run.InstallGame({{"stay_open", true}});
  kit::TempWorld& world = run.installation.world;
  const std::string scriptLog = world.Path("script.log");
  // The script waits up to 60 seconds for the message box's OK button and presses it; the script
  // log records what the box showed.
  world.SetEnv("DV_DUILIB_SCRIPT", world.WriteFile("script.xml", R"(<Script>
    <Wait window="MsgBoxWnd" control="btn_apply" text="OK" timeout="60000"/>
    <Answer window="MsgBoxWnd" button="btn_apply"/>
  </Script>)"));
  world.SetEnv("DV_DUILIB_SCRIPT_LOG", scriptLog);

  EXPECT_EQ(run.RunLauncher(VeltroveArgs(hall->port()), std::chrono::seconds(90)), 158);
  const std::vector<std::string> lines = kit::WholeLines(scriptLog);
  EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
    return line.find("\"Please restart the game.cause:disconnect\"") != std::string::npos;
  })) << "no disconnect notice";
  // The game was installed with stay_open and outlives the launcher, so its window is closed here.
  PostMessageW(FindWindowW(kVeltroveGameClass, nullptr), WM_CLOSE, 0, 0);
  ExpectNoTicketInTheLogs();
}

// Each row gets its own ChannelRun. A refused line ends with 151, and the game never receives
// params.
TEST_F(VeltroveRunTest, ALineWithoutEveryKeyRefusesTheStart) {
  struct LineCase {
    const char* name;
    std::vector<std::string> args;
  };
  const LineCase cases[] = {
      {"too few entries", {"account=vt_42", "port_id=1"}},
      {"no port_id", {"account=vt_42", "g_id=7001", "s_id=3", "op_id=2728", "LanguageType=en"}},
      {"no account", {"g_id=7001", "s_id=3", "op_id=2728", "LanguageType=en", "port_id=1"}},
  };
  for (const LineCase& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ChannelRun refused(Setup(false));
    refused.InstallGame({});
    EXPECT_EQ(refused.RunLauncher(c.args), 151);
    EXPECT_FALSE(refused.ReceivedParams().is_object()) << "the game started";
  }
}

}  // namespace
