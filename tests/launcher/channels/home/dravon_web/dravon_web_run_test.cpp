// dvLauncher of the Dravon web hall (1) as a real process in a test installation: the hall's code
// exchange as a services route, the browser-window stand-in as the hall's login page, the demo
// game. A code the service takes leads through the login, the update and the game to its payment
// window; a closed login page ends the start with 159 and no box, also while the exchange never
// answers; only this installation's web engine is ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kit/channel_run.h"
#include "kit/child_process.h"
#include "kit/hall_stand_ins.h"
#include "kit/temp_world.h"
#include "web_hall_login_window.h"

namespace {

using Json = nlohmann::json;

constexpr char kDravonRunPage[] = "https://hall.dravon.test/login";
constexpr char kDravonRunAuth[] = "AUTH-run-5e1";
constexpr char kDravonRunPageCookie[] = "ovra_UAUTH=PAGECOOKIE-run-9";
constexpr char kDravonRunUserKey[] = "USERKEY-run-2";
// The CPS text the exchange returns; it gives channel_id=77 and q=abc in the login address and is
// written unencoded to the CPS data file.
const char* const kDravonRunCps = R"({"q":"abc","channel_id":"77"})";

Json BintangRoute(const Json& reply) {
  // The route answers once with the reply given, which is either a body or an action such as
  // stall.
  return {{"method", "GET"}, {"path", "/bintang"}, {"replies", Json::array({reply})}};
}

kit::ChannelRunSetup DravonRunSetup(const Json& bintangReply, const Json& commands) {
  kit::ChannelRunSetup setup;
  setup.opId = "1";
  setup.gameScript = {{"commands", commands}};
  setup.routes = Json::array({BintangRoute(bintangReply)});
  setup.servicesFields = {{"bintang_url", "/bintang"}};
  return setup;
}

void PlaceDravonLogin(const kit::ChannelRun& run, const std::vector<Json>& steps) {
  run.installation.WriteCustomData(Json{{"wnd_title", "Dravon"}, {"login_page_url", kDravonRunPage}}.dump());
  kit::PlaceBrowserWnd(run.installation.appDir(), web_hall_test::LoginSteps("loginPage", steps));
}

std::vector<Json> DravonCalls(const kit::ChannelRun& run, const std::string& name) {
  std::vector<Json> calls;
  for (const Json& line : kit::BrowserWndRecord(run.installation.appDir())) {
    if (line.value("call", "") == name) calls.push_back(line);
  }
  return calls;
}

bool DravonReported(const kit::ChannelRun& run, const char* id) {
  const std::vector<std::string> events = run.installation.ReportedEvents();
  return std::find(events.begin(), events.end(), id) != events.end();
}

TEST(DravonWebRun, AHallCodeLeadsThroughTheLoginAndTheUpdateToTheGameAndItsPayWindow) {
  // The reply's body holds only data: a nickname, an external name, the auth and the account for
  // the cookie, and the CPS text.
  const Json reply = {{"body", Json{{"data",
                                     {{"nickname", "Li Lei"},
                                      {"username", "ext9"},
                                      {"auth", kDravonRunAuth},
                                      {"account", "acc-run"},
                                      {"origin_ad_ext", kDravonRunCps}}}}
                                   .dump()}};
  const Json pay = {{"cmd", 264}, {"params", Json{{"url", "https://pay.dravon.test/order?id=8"}}.dump()}};
  // The demo game runs the commands in order; the second carries the payment address as JSON text,
  // which should come back as the one OpenWebWnd call below.
  kit::ChannelRun run(DravonRunSetup(reply, Json::array({{{"cmd", 257}, {"code", 0}}, pay, {{"cmd", 409}}})));
  PlaceDravonLogin(run, {web_hall_test::CookieStep(kDravonRunPageCookie),
                         web_hall_test::LoginStep(0, {{"user_id", "u77"},
                                                      {"user_key", kDravonRunUserKey},
                                                      {"login_time", "1700000000"}})});
  kit::TempWorld& world = run.installation.world;
  kit::ChildProcess ourEngine = kit::ChildProcess::Start(kit::PlaceWebEngine(run.installation.appDir()));
  kit::ChildProcess otherEngine = kit::ChildProcess::Start(kit::PlaceWebEngine(world.Path("other/app")));

  EXPECT_EQ(run.RunLauncher({"/flag=ONE"}), 0);

  const std::vector<Json> pages = DravonCalls(run, "OpenLoginPage");
  ASSERT_EQ(pages.size(), 1u);
  // server_id is s7 and gameId comes from the run's game fields for operator 1; ver is empty in
  // this installation.
  EXPECT_EQ(pages[0].value("url", ""),
            std::string(kDravonRunPage) + "?opid=1&gameId=" + kit::ChannelRun::GameFields("1").value("game_id", "") +
                "&channel_id=77&server_id=s7&q=abc&origin_ad_ext=" +
                "%7B%22q%22%3A%22abc%22%2C%22channel_id%22%3A%2277%22%7D&ver=");
  const std::vector<Json> cookies = DravonCalls(run, "SetCookie");
  ASSERT_EQ(cookies.size(), 1u);
  // The space in the nickname becomes '+', and the four pairs are joined by ';' in this order.
  EXPECT_EQ(cookies[0].value("cookie", ""),
            std::string("ovra_UNICKNAME=Li+Lei;ovra_external_account=ext9;ovra_UAUTH=") + kDravonRunAuth +
                ";ovra_ACCOUNT=acc-run");
  const std::string cps = kit::ReadFile(run.installation.Path("res/data/cpschanneldata"));
  EXPECT_NE(cps.find("channel_id=77"), std::string::npos) << cps;
  EXPECT_NE(cps.find(std::string("origin_ad_ext=") + kDravonRunCps), std::string::npos) << cps;

  EXPECT_GT(run.PackageGets(), 0) << "the game was not updated";
  const Json params = run.ReceivedParams();
  ASSERT_TRUE(params.is_object()) << "the game received no parameters";
  EXPECT_EQ(params.value("user_id", ""), "u77");
  // The page's cookie step, not the exchange's cookie, is what the game receives.
  EXPECT_EQ(params.value("cookie", ""), kDravonRunPageCookie);
  EXPECT_EQ(params.value("channel_id", ""), "77");

  const std::vector<Json> windows = DravonCalls(run, "OpenWebWnd");
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0].value("url", ""), "https://pay.dravon.test/order?id=8");
  EXPECT_EQ(windows[0].value("width", 0), 1200);

  // Wait returning a value shows our engine had ended; running shows the other one had not.
  EXPECT_TRUE(ourEngine.Wait().has_value()) << "this installation's web engine still runs";
  EXPECT_TRUE(otherEngine.running()) << "another installation's web engine was ended";
  for (const char* id : {"81003", "80301"}) EXPECT_TRUE(DravonReported(run, id)) << id;
  EXPECT_TRUE(run.installation.LogContains("/flag=***"));
  // code=ONE is checked too, so the code must not appear in the form sent to the exchange either.
  EXPECT_EQ(run.SecretsInLogs({"flag=ONE", "code=ONE", kDravonRunAuth, "PAGECOOKIE-run-9", kDravonRunUserKey}),
            std::vector<std::string>());
}

// The player closes the login page: 159 and no box, before any download or game. An exchange that
// never answers does not hold the start.
TEST(DravonWebRun, AClosedLoginPageEndsTheStartWith159AndNoBox) {
  struct Case {
    const char* name;
    Json reply;
  } cases[] = {
      {"the service refuses the code", {{"body", R"({"code":1,"data":{"account":""}})"}}},
      {"the service never answers", {{"action", "stall"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ChannelRun run(DravonRunSetup(c.reply, Json::array({{{"cmd", 409}}})));
    PlaceDravonLogin(run, {web_hall_test::LoginStep(1)});
    const std::string errors = run.installation.world.Path("errors.txt");

    // The run gets 60 seconds here, so a start waiting on the stalled exchange must still end with
    // 159 inside that time.
    EXPECT_EQ(run.installation.RunKeepingErrors(errors, {"/flag=ONE"}, std::chrono::seconds(60)), 159);

    // The errors file must hold no MessageBox text, since a closed page shows no box.
    EXPECT_EQ(kit::ReadFile(errors).find("MessageBox"), std::string::npos) << kit::ReadFile(errors);
    EXPECT_TRUE(run.installation.LogContains("connect game lobby failed."));
    EXPECT_TRUE(DravonReported(run, "80302"));
    EXPECT_FALSE(run.ReceivedParams().is_object()) << "the game started";
    EXPECT_EQ(run.PackageGets(), 0);
    EXPECT_EQ(run.SecretsInLogs({"flag=ONE", "code=ONE"}), std::vector<std::string>());
  }
}

}  // namespace
