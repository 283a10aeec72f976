// dvLauncher of the DvT3 hall (3235) as a real process in a test installation: the hall's code
// exchange as a services route, the browser-window stand-in as the hall's login window, the demo
// game. The hall's protocol form with a code the service takes opens the plain login window; a
// start without arguments opens the window with the installer's mark and reports it; both runs end
// with the game's 0.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "kit/channel_run.h"
#include "kit/hall_stand_ins.h"
#include "kit/temp_world.h"
#include "web_hall_login_window.h"

namespace {

using Json = nlohmann::json;

constexpr char kDvT3RunPage[] = "https://dvt3.test/login";
constexpr char kDvT3RunAuth[] = "AUTH-3235-run-c4";

TEST(DvT3Run, BothLoginWindowsLeadToTheGame) {
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string url;
    bool cookieSet;
    bool windowReported;  // 81003
  } cases[] = {
      {"the hall's protocol form with a code", {"dravondesktop:x/flag=ONE"}, kDvT3RunPage, true, false},
      {"no arguments", {}, std::string(kDvT3RunPage) + "?fileparam=x1_y2", false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ChannelRunSetup setup;
    setup.opId = "3235";
    setup.gameScript = {{"commands", Json::array({{{"cmd", 257}, {"code", 0}}, {{"cmd", 409}}})}};
    const Json reply = {{"data", {{"auth", kDvT3RunAuth}, {"account", "acc-3235"}}}};
    setup.routes = Json::array(
        {{{"method", "GET"}, {"path", "/bintang"}, {"query", {{"code", "ONE"}}}, {"replies", {{{"body", reply.dump()}}}}}});
    setup.servicesFields = {{"bintang_url", "/bintang"}};
    kit::ChannelRun run(setup);
    run.installation.WriteCustomData(Json{{"wnd_title", "DvT3"}, {"login_page_url", kDvT3RunPage}}.dump());
    kit::WriteInsPackCon(run.installation.appDir(), "C:\\dl\\setup_x1_y2.exe");
    kit::PlaceBrowserWnd(run.installation.appDir(),
                         web_hall_test::LoginSteps("loginWnd", {web_hall_test::LoginStep(0, {{"user_id", "u3235"}})}));

    EXPECT_EQ(run.RunLauncher(c.args), 0);

    std::vector<std::string> urls;
    std::vector<std::string> cookies;
    for (const Json& line : kit::BrowserWndRecord(run.installation.appDir())) {
      if (line.value("call", "") == "OpenLoginWnd") urls.push_back(line.value("url", ""));
      if (line.value("call", "") == "SetCookie") cookies.push_back(line.value("cookie", ""));
    }
    EXPECT_EQ(urls, std::vector<std::string>{c.url});
    EXPECT_EQ(cookies.size(), c.cookieSet ? 1u : 0u);
    const Json params = run.ReceivedParams();
    ASSERT_TRUE(params.is_object()) << "the game received no parameters";
    EXPECT_EQ(params.value("user_id", ""), "u3235");
    EXPECT_FALSE(params.contains("channel_id"));
    const std::vector<std::string> events = run.installation.ReportedEvents();
    EXPECT_EQ(std::find(events.begin(), events.end(), "81003") != events.end(), c.windowReported);
    EXPECT_EQ(run.SecretsInLogs({"flag=ONE", "code=ONE", kDvT3RunAuth}), std::vector<std::string>());
  }
}

// The player logs in, the game runs and has not reported its end when the launcher's close button
// is clicked: the run ends with the 159 of the login. The game has no window and goes with its
// link to the launcher.
TEST(DvT3Run, TheCloseButtonWhileTheGameRunsEndsWith159) {
  kit::ChannelRunSetup setup;
  setup.opId = "3235";
  setup.gameScript = {{"window", false}, {"stay_open", true}, {"commands", Json::array({{{"cmd", 262}, {"code", 0}}})}};
  kit::ChannelRun run(setup);
  run.installation.WriteCustomData(Json{{"wnd_title", "DvT3"}, {"login_page_url", kDvT3RunPage}}.dump());
  kit::PlaceBrowserWnd(run.installation.appDir(),
                       web_hall_test::LoginSteps("loginWnd", {web_hall_test::LoginStep(0, {{"user_id", "u3235"}})}));
  kit::TempWorld& world = run.installation.world;
  const std::string scriptLog = world.Path("script.log");
  world.SetEnv("DV_DUILIB_SCRIPT", world.WriteFile("script.xml", R"(<Script>
    <Wait window="GameHallDvT3LauncherWnd" control="lab_step" text="Game is running..." timeout="90000"/>
    <Click window="GameHallDvT3LauncherWnd" control="closebtn"/>
  </Script>)"));
  world.SetEnv("DV_DUILIB_SCRIPT_LOG", scriptLog);

  EXPECT_EQ(run.RunLauncher({}, std::chrono::seconds(120)), 159) << kit::ReadFile(scriptLog);
  EXPECT_TRUE(run.ReceivedParams().is_object()) << "the game did not start";
}

}  // namespace
