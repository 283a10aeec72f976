// dvLauncher for the Lenovo hall (3202) as the hall starts it: the SDK library's stand-in beside
// it, the hall's window as a process of its own, the services and the demo game.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "channels/halls/lenovo/lenovo_settings.h"
#include "kit/channel_run.h"
#include "kit/hall_stand_ins.h"
#include "kit/hall_window_process.h"
#include "kit/temp_world.h"
#include "support/text/text_conversion.h"

namespace {

using nlohmann::json;

// Distinct values, so SecretsInLogs can check that each one, and the game key, stays out of every
// log.
constexpr char kLenovoRunHallToken[] = "HALLTOKEN-3202-run-41";
constexpr char kLenovoRunTgt[] = "TGT-3202-run-9f";
constexpr char kLenovoRunSdkToken[] = "SDKTOKEN-3202-run-c2";

// The hall window's id and the hall token, as the hall passes them to the launcher.
std::vector<std::string> LenovoHallArgs(const kit::HallWindowProcess& hall) {
  return {"--winid=" + hall.winId(), std::string("--token=") + kLenovoRunHallToken};
}

TEST(LenovoRun, TheSdksAnswerFromItsThreadLogsThePlayerInAndTheHallHearsTheTokenAndTheEnd) {
  kit::ChannelRun run(kit::ChannelRunSetup{
      "3202", json::object(),
      json{{"commands", json::array({{{"cmd", 257}, {"code", 0}}, {{"cmd", 259}, {"code", 0}}, {{"cmd", 409}}})}}});
  const json reply = {
      {"retcode", "success"}, {"age", "18"}, {"data", {{"tgt", kLenovoRunTgt}, {"token", kLenovoRunSdkToken}}}};
  // The library goes into the app folder, where the launcher loads it, and answers once after 100
  // ms.
  kit::PlaceLenovoSdk(run.installation.appDir(), json{{"replies", {{{"afterMs", 100}, {"reply", reply}}}}}.dump());
  kit::HallWindowProcess hall(run.installation.world.Path("hall"));

  EXPECT_EQ(run.RunLauncher(LenovoHallArgs(hall)), 0);

  const json params = run.ReceivedParams();
  ASSERT_TRUE(params.is_object()) << "the game did not start";
  EXPECT_EQ(params.value("age", ""), "18");
  EXPECT_EQ(params.value("tgt", ""), kLenovoRunTgt);
  EXPECT_EQ(params.value("token", ""), kLenovoRunSdkToken);
  bool answeredFromItsThread = false;
  for (const json& line : kit::LenovoSdkRecord(run.installation.appDir())) {
    // Each Reply line overwrites the flag, so the last one decides; a line without onCallingThread
    // counts as an answer on the calling thread.
    if (line.value("event", "") == "Reply") answeredFromItsThread = !line.value("onCallingThread", true);
  }
  EXPECT_TRUE(answeredFromItsThread);

  // The hall must hear two messages: type 2 with the hall token, then type 1 for the end.
  ASSERT_TRUE(hall.WaitForCopyData(2));
  const std::vector<json> told = hall.CopyData();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0]["type"], 2);
  EXPECT_EQ(told[0]["text"], kLenovoRunHallToken);
  EXPECT_EQ(told[1]["type"], 1);

  // The game key, in UTF-8, must not appear in the logs either.
  const std::string key = GAMELAUNCHER::WideToUtf8(GAMELAUNCHER::kLenovoGameKey);
  EXPECT_EQ(run.SecretsInLogs({kLenovoRunHallToken, kLenovoRunTgt, kLenovoRunSdkToken, key}),
            std::vector<std::string>());
}

// The launcher of test_launcher/: the same start with a wait of seconds, not the build's minute.
TEST(LenovoRun, ASilentSdkEndsTheStartAtTheBoundWith151) {
  kit::ChannelRunSetup setup{"3202", json::object(), json{{"commands", json::array({{{"cmd", 409}}})}}};
  // The short-wait build gives up after two seconds, so an empty reply list makes the start fail
  // well within the two-minute bound.
  setup.launcherProgram = DV_LENOVO_SHORT_WAIT_LAUNCHER;
  kit::ChannelRun run(setup);
  kit::PlaceLenovoSdk(run.installation.appDir(), R"({"replies": []})");
  kit::HallWindowProcess hall(run.installation.world.Path("hall"));
  const std::string errors = run.installation.world.Path("errors.txt");

  // 151 comes with the log's timeout line and "handle args failed(104)", and the errors file must
  // show the initialization failure text.
  EXPECT_EQ(run.installation.RunKeepingErrors(errors, LenovoHallArgs(hall), std::chrono::minutes(2)), 151);

  EXPECT_TRUE(run.installation.LogContains("[2144game hall] sdk reply not come in time."));
  EXPECT_TRUE(run.installation.LogContains("[common channel] handle args failed(104)."));
  EXPECT_NE(kit::ReadFile(errors).find("Program initialization failed"), std::string::npos) << kit::ReadFile(errors);
  EXPECT_FALSE(run.ReceivedParams().is_object());
  // The hall hears nothing, because the login never finished.
  EXPECT_TRUE(hall.CopyData().empty());
  EXPECT_EQ(run.SecretsInLogs({kLenovoRunHallToken}), std::vector<std::string>());
}

// The SDK refuses the player: the start ends with 159 and no failure box, and the hall hears
// nothing.
TEST(LenovoRun, ARefusedLoginEndsTheStartWith159WithoutABox) {
  kit::ChannelRun run(kit::ChannelRunSetup{"3202", json::object(), json{{"commands", json::array({{{"cmd", 409}}})}}});
  kit::PlaceLenovoSdk(run.installation.appDir(),
                      json{{"replies", {{{"reply", {{"retcode", "fail"}, {"age", "18"}}}}}}}.dump());
  kit::HallWindowProcess hall(run.installation.world.Path("hall"));
  const std::string errors = run.installation.world.Path("errors.txt");

  // A "fail" retcode ends the start with 159; the same 104 failure is logged, but no failure text
  // reaches the errors file.
  EXPECT_EQ(run.installation.RunKeepingErrors(errors, LenovoHallArgs(hall), std::chrono::seconds(60)), 159);

  EXPECT_TRUE(run.installation.LogContains("[2144game hall] sdk login refused."));
  EXPECT_TRUE(run.installation.LogContains("[common channel] handle args failed(104)."));
  EXPECT_EQ(kit::ReadFile(errors).find("Program initialization failed"), std::string::npos) << kit::ReadFile(errors);
  EXPECT_FALSE(run.ReceivedParams().is_object());
  EXPECT_TRUE(hall.CopyData().empty());
}

}  // namespace
