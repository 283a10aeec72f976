// dvLauncher for the 2144 hall (566) as the hall starts it: the login window of the browser-window
// library's stand-in, the hall's window as a process of its own, the services and the demo game.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "kit/channel_run.h"
#include "kit/hall_stand_ins.h"
#include "kit/hall_window_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"

namespace {

using Json = nlohmann::json;

constexpr char kRunLoginPage[] = "https://login.2144.test/pc";
constexpr char kRunToken[] = "TOKEN-566-run-3c9e";
constexpr char kRunUserKey[] = "USERKEY-566-run-77a0";

const Json kRunUser = {{"user_id", "u-566"}, {"user_key", kRunUserKey}, {"login_time", "1700000000"}};

// A 2144 installation: the login page in custom.dat, the library with the script beside dvLauncher,
// InsPackCon.ini naming the installer.
struct Hall2144Run {
  // placeLibrary: the window library's stand-in, as the project or as a partner builds it.
  explicit Hall2144Run(const Json& gameCommands, const std::string& loginScript,
                       std::string (*placeLibrary)(const std::string&, const std::string&) = kit::PlaceBrowserWnd)
      : run(kit::ChannelRunSetup{"566", Json::object(), Json{{"commands", gameCommands}}}) {
    run.installation.WriteCustomData(
        Json{{"wnd_title", "Demo game launcher"}, {"login_page_url", kRunLoginPage}}.dump());
    placeLibrary(run.installation.appDir(), loginScript);
    run.installation.world.WriteFile("game/app/InsPackCon.ini", "[ExeFileName]\nEFName=D:\\setup\\demo_566_b.exe\n");
  }

  std::vector<Json> OpenedLogins() const {
    std::vector<Json> opened;
    for (const Json& line : kit::BrowserWndRecord(run.installation.appDir())) {
      if (line.value("call", "") == "OpenLoginWnd") opened.push_back(line);
    }
    return opened;
  }
  bool Reported(const std::vector<std::string>& ids) const {
    return kit::WaitUntil([&] {
      const std::vector<std::string> events = run.installation.ReportedEvents();
      return std::all_of(ids.begin(), ids.end(),
                         [&](const std::string& id) { return std::count(events.begin(), events.end(), id) > 0; });
    });
  }

  kit::ChannelRun run;
};

std::vector<std::string> HallArgs(const kit::HallWindowProcess& hall) {
  return {"--winid=" + hall.winId(), std::string("--token=") + kRunToken};
}

TEST(Hall2144Run, TheHallsPlayerLogsInPlaysAndTheHallHearsTheTokenAndTheEnd) {
  Hall2144Run setup(Json::array({{{"cmd", 257}, {"code", 0}}, {{"cmd", 259}, {"code", 0}}, {{"cmd", 409}}}),
                    kit::LoginWndScript(kRunUser));
  kit::ChannelRun& run = setup.run;
  kit::HallWindowProcess hall(run.installation.world.Path("hall"));

  EXPECT_EQ(run.RunLauncher(HallArgs(hall)), 0);

  const std::vector<Json> logins = setup.OpenedLogins();
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(logins[0]["url"], std::string(kRunLoginPage) + "?fileparam=566_b");
  const Json params = run.ReceivedParams();
  ASSERT_TRUE(params.is_object()) << "the game did not start";
  EXPECT_EQ(params.value("user_id", ""), "u-566");
  EXPECT_EQ(params.value("user_key", ""), kRunUserKey);
  EXPECT_GT(run.PackageGets(), 0) << "the update came first";

  ASSERT_TRUE(hall.WaitForCopyData(2));
  const std::vector<Json> told = hall.CopyData();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0]["type"], 2);
  EXPECT_EQ(told[0]["text"], kRunToken);
  EXPECT_EQ(told[1]["type"], 1);
  EXPECT_EQ(told[1]["text"], "1");

  EXPECT_TRUE(setup.Reported({"80301"}));
  EXPECT_TRUE(run.installation.LogContains("--token=***"));
  EXPECT_EQ(run.SecretsInLogs({kRunToken, kRunUserKey}), std::vector<std::string>());
}

// A window library its partner built, whose object's type is not the launcher's declaration of
// it: the player logs in and plays as with the project's own, in a sanitizer build too.
TEST(Hall2144Run, AWindowLibraryBuiltElsewhereLogsThePlayerIn) {
  Hall2144Run setup(Json::array({{{"cmd", 257}, {"code", 0}}, {{"cmd", 259}, {"code", 0}}, {{"cmd", 409}}}),
                    kit::LoginWndScript(kRunUser), kit::PlaceBrowserWndBuiltElsewhere);
  kit::ChannelRun& run = setup.run;
  kit::HallWindowProcess hall(run.installation.world.Path("hall"));

  EXPECT_EQ(run.RunLauncher(HallArgs(hall)), 0);

  EXPECT_EQ(setup.OpenedLogins().size(), 1u);
  const Json params = run.ReceivedParams();
  ASSERT_TRUE(params.is_object()) << "the game did not start";
  EXPECT_EQ(params.value("user_id", ""), "u-566");
}

TEST(Hall2144Run, AHungHallIsCutOffAtTheBoundAndTheLauncherStillEnds) {
  Hall2144Run setup(Json::array({{{"cmd", 257}, {"code", 0}}, {{"cmd", 259}, {"code", 0}}, {{"cmd", 409}}}),
                    kit::LoginWndScript(kRunUser));
  kit::ChannelRun& run = setup.run;
  kit::HallWindowProcess hall(run.installation.world.Path("hall"), R"({"hangAfterRecords": 1, "hungAfterMs": 200})");

  EXPECT_EQ(run.RunLauncher(HallArgs(hall)), 0);

  EXPECT_TRUE(hall.WaitUntilHung()) << hall.Describe();
  EXPECT_EQ(hall.CopyData().size(), 1u) << "the exit notice never reached the hung hall";
  EXPECT_TRUE(run.installation.LogContains("[hall] message 1 not taken by the hall window"));
}

TEST(Hall2144Run, ClosingTheLoginWindowEndsTheStartWithoutABoxAndTellsTheHall) {
  Hall2144Run setup(Json::array({{{"cmd", 409}}}), kit::ClosedLoginScript());
  kit::ChannelRun& run = setup.run;
  kit::HallWindowProcess hall(run.installation.world.Path("hall"));
  const std::string errors = run.installation.world.Path("errors.txt");

  EXPECT_EQ(run.installation.RunKeepingErrors(errors, HallArgs(hall), std::chrono::seconds(60)), 151);

  EXPECT_EQ(kit::ReadFile(errors).find("MessageBox"), std::string::npos) << kit::ReadFile(errors);
  EXPECT_TRUE(run.installation.LogContains("[common channel] handle args failed(104)."));
  EXPECT_TRUE(setup.Reported({"80301", "80302"}));
  ASSERT_TRUE(hall.WaitForCopyData(1));
  EXPECT_EQ(hall.CopyData()[0]["type"], 1);
  EXPECT_FALSE(run.ReceivedParams().is_object());
  EXPECT_EQ(run.PackageGets(), 0);
  EXPECT_EQ(run.SecretsInLogs({kRunToken}), std::vector<std::string>());
}

// The token and the extension spelt as the hall was seen to spell them, the login window then closed:
// no file the run leaves (its log, its debugger output, the hall's records) shows them.
TEST(Hall2144Run, AMisspeltTokenReachesNoFileInTheClear) {
  struct SecretCase {
    const char* name;
    std::vector<std::string> entries;
    const char* secret;
  };
  const SecretCase cases[] = {
      {"the token after its entry's separator", {"--token=", "V566-next-1a"}, "V566-next-1a"},
      {"= alone", {"--token", "=", "V566-alone-2b"}, "V566-alone-2b"},
      {"the extension after : alone", {"--token=T", "--fcext", ":", "X566-alone-3c"}, "X566-alone-3c"},
      {"percent-encoded", {"--to%6Ben=V566-pct-4d"}, "V566-pct-4d"},
  };
  for (const SecretCase& c : cases) {
    SCOPED_TRACE(c.name);
    Hall2144Run setup(Json::array({{{"cmd", 409}}}), kit::ClosedLoginScript());
    kit::ChannelRun& run = setup.run;
    run.KeepDebugOutput();
    kit::HallWindowProcess hall(run.installation.world.Path("hall"));
    std::vector<std::string> args = {"--winid=" + hall.winId()};
    args.insert(args.end(), c.entries.begin(), c.entries.end());

    EXPECT_EQ(run.RunLauncher(args), 151);

    EXPECT_TRUE(run.installation.LogContains("[2144game lobby channel] handle args:")) << "no line to search";
    EXPECT_EQ(run.SecretsInWorld({c.secret}), std::vector<std::string>());
  }
}

// A login window that reports both its closing and a login record, in either order: the closing
// ends the start-up. The hall hears the exit notice once and never the token; no game starts.
TEST(Hall2144Run, ALoginWindowClosedAroundALoginRecordStillEndsTheStart) {
  const Json closed = {{"login", {{"code", 1}}}};
  const Json loggedIn = {{"login", {{"code", 0}, {"user", kRunUser}}}};
  struct OrderCase {
    const char* name;
    Json steps;
  };
  const OrderCase cases[] = {
      {"closed, then a record", Json::array({closed, loggedIn})},
      {"a record, then closed", Json::array({loggedIn, closed})},
  };
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    Hall2144Run setup(Json::array({{{"cmd", 257}, {"code", 0}}, {{"cmd", 259}, {"code", 0}}, {{"cmd", 409}}}),
                      Json{{"loginWnd", c.steps}}.dump());
    kit::ChannelRun& run = setup.run;
    kit::HallWindowProcess hall(run.installation.world.Path("hall"));

    EXPECT_EQ(run.RunLauncher(HallArgs(hall)), 151);

    EXPECT_TRUE(run.installation.LogContains("[common channel] handle args failed(104)."));
    EXPECT_TRUE(setup.Reported({"80301", "80302"}));
    ASSERT_TRUE(hall.WaitForCopyData(1));
    // Whatever else the launcher sent was sent before it ended.
    const std::vector<Json> told = hall.CopyData();
    ASSERT_EQ(told.size(), 1u) << told.back().dump();
    EXPECT_EQ(told[0]["type"], 1);
    EXPECT_EQ(told[0]["text"], "1");
    EXPECT_FALSE(run.ReceivedParams().is_object()) << "the game started";
    EXPECT_EQ(run.PackageGets(), 0);
  }
}

}  // namespace
