// dvLauncher of channel 17 as a real process in a test installation, with the browser-window
// stand-in as the hall's login page, the services stand-in and the demo game: a login reaches the
// game; a page the player closed, a refused login and a missing library end the start with 151,
// the refused login after its notice, which a scripted person answers.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "kit/channel_run.h"
#include "kit/hall_stand_ins.h"
#include "kit/temp_world.h"

namespace {

using Json = nlohmann::json;

constexpr char kXinYouLoginUrl[] = "https://173.test/login?game=408";
constexpr int kXinYouGameClosed = 0;
constexpr int kXinYouStartFailed = 151;

kit::ChannelRunSetup XinYouRunSetup() {
  kit::ChannelRunSetup setup;
  setup.opId = "17";
  setup.initFields = {{"bintang_url", kXinYouLoginUrl}};
  setup.gameScript = {{"commands", Json::array({{{"cmd", 409}}})}};
  return setup;
}

bool XinYouLogHolds(const std::vector<std::string>& lines, const std::string& text) {
  return std::any_of(lines.begin(), lines.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

bool XinYouReported(const std::vector<std::string>& events, const char* id) {
  return std::find(events.begin(), events.end(), id) != events.end();
}

TEST(XinYou173Run, APlayerWhoLogsInOnTheHallsPageReachesTheGame) {
  kit::ChannelRun run(XinYouRunSetup());
  const std::string loginText = "uid=42&sid=7&token=PAGETOKEN-e2e4";
  kit::PlaceBrowserWnd(run.installation.appDir(), kit::LoginPageScript(loginText));

  EXPECT_EQ(run.RunLauncher({"--token=CLVAL-7f3", "code=CLVAL-19a", "uid=9"}), kXinYouGameClosed);

  const Json params = run.ReceivedParams();
  ASSERT_TRUE(params.is_object()) << "the game received no parameter JSON";
  EXPECT_EQ(params.value("user_id", Json()), "42");
  EXPECT_EQ(params.value("rvn_server_id", Json()), "7");
  EXPECT_EQ(params.value("sw_msg", Json()), loginText);
  EXPECT_EQ(params.value("op_id", Json()), "17");

  std::vector<Json> opened;
  for (const Json& line : kit::BrowserWndRecord(run.installation.appDir())) {
    if (line.value("call", "") == "OpenLoginPage") opened.push_back(line);
  }
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0]["url"], kXinYouLoginUrl);

  const std::vector<std::string> log = run.installation.LogLines();
  for (const char* line : {"--token=*** code=*** uid=9", "[Xinyou hall] from web login: uid=42&sid=7&token=***",
                           "[Dravongame hall] on action succ."}) {
    EXPECT_TRUE(XinYouLogHolds(log, line)) << line;
  }
  const std::vector<std::string> events = run.installation.ReportedEvents();
  for (const char* id : {"81003", "80301", "80020"}) EXPECT_TRUE(XinYouReported(events, id)) << id;
  EXPECT_EQ(run.SecretsInLogs({"CLVAL-7f3", "CLVAL-19a", "PAGETOKEN-e2e4"}), std::vector<std::string>());
}

// Every login that does not give both ids ends the start before any window, game or download; only
// a login the page refused shows the channel's notice, and only a missing answer the start-up's.
TEST(XinYou173Run, ALoginThatFailsEndsTheStartWith151) {
  struct Case {
    const char* name;
    std::optional<std::string> page;  // none: no library
    bool notice;                      // the "login game failed" notice, answered
    bool startupBox;                  // "Program initialization failed"
    bool refusalReported;             // 80302
  };
  const Case cases[] = {
      {"the player closes the page", kit::ClosedLoginScript(), false, false, true},
      {"the page gives no user id", kit::LoginPageScript("uid=&sid=7"), true, false, true},
      {"no browser-window library", std::nullopt, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ChannelRun run(XinYouRunSetup());
    kit::TempWorld& world = run.installation.world;
    if (c.page) kit::PlaceBrowserWnd(run.installation.appDir(), *c.page);
    const std::string scriptLog = world.Path("script.log");
    if (c.notice) {
      world.SetEnv("DV_DUILIB_SCRIPT", world.WriteFile("script.xml", kit::AnswerNoticeOkScript()));
      world.SetEnv("DV_DUILIB_SCRIPT_LOG", scriptLog);
    }
    const std::string errors = world.Path("errors.txt");

    // Without a script, a box the launcher showed would keep it from ending.
    EXPECT_EQ(run.installation.RunKeepingErrors(errors), kXinYouStartFailed);

    const std::string boxes = kit::ReadFile(errors);
    EXPECT_EQ(boxes.find("Program initialization failed") != std::string::npos, c.startupBox) << boxes;
    if (c.notice) {
      const std::vector<std::string> lines = kit::WholeLines(scriptLog);
      EXPECT_TRUE(XinYouLogHolds(lines, "\"Please restart the game.cause:login game failed ...\""));
      EXPECT_TRUE(XinYouLogHolds(lines, "[script] script done"));
    }
    EXPECT_TRUE(run.installation.LogContains("handle args failed(102)."));
    const std::vector<std::string> events = run.installation.ReportedEvents();
    EXPECT_TRUE(XinYouReported(events, "81003"));
    EXPECT_EQ(XinYouReported(events, "80302"), c.refusalReported);
    EXPECT_FALSE(run.ReceivedParams().is_object()) << "the game started";
    EXPECT_EQ(run.PackageGets(), 0);
  }
}

}  // namespace
