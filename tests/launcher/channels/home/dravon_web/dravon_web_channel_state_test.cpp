// The Dravon web hall's state: what it inherits runs as the common suite; here, the code exchange
// against the services stand-in, the login page's address with the CPS values, the page's answers
// over the browser-window stand-in, the game's parameters, pages and payment, the kick-out notice
// and what its log may show.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <json/value.h>

#include "channels/home/dravon_web/dravon_web_channel_state.h"
#include "core/app/app/exit_codes.h"
#include "core/base/json/json_text.h"
#include "kit/common_channel_state_suite.h"
#include "kit/hall_stand_ins.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"
#include "web_hall_login_window.h"

namespace kit {

// The suite's states log in on a page that answers with code 0.
template <>
struct ChannelStateStart<GAMELAUNCHER::GameHallDravonChannelState> {
  static constexpr bool readsVisible = false;
  // Each inherited test starts through StartLoggedIn, whose page script has one step that logs in
  // with code 0 as user u1; the state's web login is set back to null before that window goes out
  // of scope.
  static bool Init(GAMELAUNCHER::GameHallDravonChannelState& state, std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    return web_hall_test::StartLoggedIn<GAMELAUNCHER::GameHallDravonWebLogin>(state, std::move(config), "loginPage");
  }
};

// Runs every test of the shared InheritedChannelBehaviour suite against this state type under the
// DravonWeb prefix.
INSTANTIATE_TYPED_TEST_SUITE_P(DravonWeb, InheritedChannelBehaviour, GAMELAUNCHER::GameHallDravonChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

using Json = nlohmann::json;
using DravonWindow = web_hall_test::LoginWindow<GameHallDravonWebLogin>;
using web_hall_test::CookieStep;
using web_hall_test::LoginStep;
using web_hall_test::LoginSteps;

constexpr char kDravonPage[] = "https://hall.test/login";
// The user the page's login step returns; its user_key is one of the secrets the last test
// requires to be absent from the log.
const Json kDravonUser = {{"user_id", "u42"}, {"user_key", "USERKEY-d3a"}, {"login_time", "1700000000"}};

// The launcher log's text with its UTF-16 zero bytes dropped, enough to search ASCII in.
std::string DravonLogText(const std::string& path) {
  std::string text = kit::ReadFile(path);
  // Dropping every zero byte turns each ASCII character of the UTF-16 text into a single byte, so
  // plain std::string searches work; characters outside ASCII come out garbled, which these
  // searches never need.
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  return text;
}

// The exchange's reply: "data" with the members given.
std::string BintangScript(const Json& data) {
  // The route answers a GET of /bintang with a body whose code is always 0, so the cases that
  // stand for a refused exchange are built from data alone, such as an empty account.
  const Json routes = {{{"method", "GET"}, {"path", "/bintang"},
                        {"replies", {{{"body", Json{{"code", 0}, {"data", data}}.dump()}}}}}};
  return Json{{"routes", routes}}.dump();
}

// opId 1, gameId 408 and rvnServerId s9 show in the login address as opid=1 and gameId=408, and as
// server_id=s9 once a CPS channel is known.
std::shared_ptr<GameConfig> DravonConfig() {
  auto config = std::make_shared<GameConfig>();
  config->opId = "1";
  config->gameId = "408";
  config->rvnServerId = "s9";
  return config;
}

class DravonWebStateTest : public testing::Test {
 protected:
  DravonWebStateTest() {
    // The custom data gives the login page's base address, gamecfg's ver=7.1 becomes the address's
    // last item, and the log goes to logPath so tests can search it.
    place.WriteCustomData(Json{{"login_page_url", kDravonPage}}.dump());
    place.world.WriteFile("inst/app/gamecfg", "[General]\nver=7.1\n");
    InitLog(true, true, Utf8ToWide(logPath).c_str());
  }
  ~DravonWebStateTest() override {
    // The state is uninitialised while the log set up in the constructor is still in place.
    state.SetLauncherWnd(nullptr);
    state.Uninit();
    InitLog(true, false, nullptr);
  }

  // Init with the command line and the login page's steps; the services answer the exchange.
  bool Start(const std::wstring& commandLine, const std::vector<Json>& pageSteps, const Json& replyData = Json()) {
    // Without reply data no services process starts and bintangUrl keeps DravonConfig's value; the
    // shown tests pair this with a command line that holds no code.
    if (!replyData.is_null()) {
      services.emplace(place.world.Path(""), BintangScript(replyData));
      config->bintangUrl = services->url("/bintang");
    }
    // Each Start builds a fresh window from the steps and points the state at its bridge before
    // Init, which opens the page and runs the steps.
    window.emplace(LoginSteps("loginPage", pageSteps));
    state.UseWebLogin(&window->login);
    state.UseCommandLine(commandLine);
    return state.Init(nullptr, config);
  }
  std::string OpenedUrl() const {
    const std::vector<Json> opened = window->Calls("OpenLoginPage");
    // Exactly one opened page gives its address; any other count gives text such as "(0 pages)",
    // so a failed comparison shows how many pages opened.
    return opened.size() == 1 ? opened[0].value("url", "") : "(" + std::to_string(opened.size()) + " pages)";
  }
  std::vector<std::string> CookiesSet() const {
    std::vector<std::string> cookies;
    for (const Json& call : window->Calls("SetCookie")) cookies.push_back(call.value("cookie", ""));
    return cookies;
  }
  ::Json::Value Params() {
    ::Json::Value params;
    // A parse failure is reported here, but the empty value is still returned, so the member
    // checks after it see empty strings.
    EXPECT_TRUE(ParseJsonObject(state.BuildGameParams(), params));
    return params;
  }

  // Declaration order matters: logPath and state are built from place, so place comes first, and
  // state comes last so it is destroyed before window and services, whose bridge and route it
  // uses.
  kit::ChannelStateWorld place;
  const std::string logPath = place.world.Path("launcher.log");
  std::shared_ptr<GameConfig> config = DravonConfig();
  std::optional<kit::ServicesProcess> services;
  std::optional<DravonWindow> window;
  GameHallDravonChannelState state{place.Parts()};
};

// The exchange's cookie and CPS text, or the CPS file a run before left, decide the address; each
// value in it is encoded, the CPS text too.
TEST_F(DravonWebStateTest, TheExchangeAndTheCpsValuesShapeTheLoginAddress) {
  // Worked example: the CPS text gives channel_id=77 and q=a%26b, and origin_ad_ext carries the
  // whole text encoded, with { as %7B, " as %22, : as %3A, a comma as %2C and } as %7D; plain has
  // none of these items.
  const std::string cpsText = R"({"q":"a&b","channel_id":"77"})";
  const std::string withCps = std::string(kDravonPage) +
                              "?opid=1&gameId=408&channel_id=77&server_id=s9&q=a%26b&origin_ad_ext=" +
                              "%7B%22q%22%3A%22a%26b%22%2C%22channel_id%22%3A%2277%22%7D&ver=7.1";
  const std::string plain = std::string(kDravonPage) + "?opid=1&gameId=408&ver=7.1";
  // With all four cookie members present the reply gives four cookie pairs, the nickname's space
  // written as '+', and the CPS text supplies the channel.
  const Json fullReply = {{"nickname", "Li Lei"}, {"username", "ext9"}, {"auth", "AUTH-77f"},
                          {"account", "acc1"},    {"origin_ad_ext", cpsText}};
  struct Case {
    const char* name;
    std::wstring commandLine;
    Json reply;                         // null: no services
    bool cpsFile;  // left by a run before
    std::string url;
    std::vector<std::string> cookies;
    std::string channelId;
  } cases[] = {
      {"no code, no CPS file", L"dvLauncher.exe", Json(), false, plain, {}, ""},
      {"a code the service takes", L"dvLauncher.exe /flag=CODE-1 other=x", fullReply, false, withCps,
       {"ovra_UNICKNAME=Li+Lei;ovra_external_account=ext9;ovra_UAUTH=AUTH-77f;ovra_ACCOUNT=acc1"}, "77"},
      {"no code, the CPS file of a run before", L"dvLauncher.exe", Json(), true, withCps, {}, "77"},
      {"a refused code still brings its CPS text", L"dvLauncher.exe /flag=CODE-2",
       Json{{"auth", "AUTH-77f"}, {"account", ""}, {"origin_ad_ext", cpsText}}, false, withCps, {}, "77"},
      {"CPS text without a channel", L"dvLauncher.exe /flag=CODE-3",
       Json{{"account", "acc1"}, {"origin_ad_ext", R"({"q":"abc"})"}}, false, plain, {"ovra_ACCOUNT=acc1"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case gets its own world, services, window and state, so a CPS file written by one case
    // cannot shape the next case's address.
    kit::ChannelStateWorld casePlace;
    casePlace.WriteCustomData(Json{{"login_page_url", kDravonPage}}.dump());
    casePlace.world.WriteFile("inst/app/gamecfg", "[General]\nver=7.1\n");
    // Stands in for the file a previous run left beside the executable, with channel 77 and q set
    // to a&b.
    if (c.cpsFile) kit::WriteCpsChannelData(casePlace.exeDir(), "77", "a&b", cpsText);
    std::optional<kit::ServicesProcess> caseServices;
    auto caseConfig = DravonConfig();
    if (!c.reply.is_null()) {
      caseServices.emplace(casePlace.world.Path(""), BintangScript(c.reply));
      caseConfig->bintangUrl = caseServices->url("/bintang");
    }
    // The page logs in at once with code 0, so Init succeeds in every case and only the address,
    // the cookies and the channel differ.
    DravonWindow caseWindow(LoginSteps("loginPage", {LoginStep(0, kDravonUser)}));
    GameHallDravonChannelState caseState(casePlace.Parts());
    caseState.UseWebLogin(&caseWindow.login);
    caseState.UseCommandLine(c.commandLine);

    ASSERT_TRUE(caseState.Init(nullptr, caseConfig));
    const std::vector<Json> opened = caseWindow.Calls("OpenLoginPage");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].value("url", ""), c.url);
    std::vector<std::string> cookies;
    for (const Json& call : caseWindow.Calls("SetCookie")) cookies.push_back(call.value("cookie", ""));
    EXPECT_EQ(cookies, c.cookies);
    EXPECT_EQ(caseConfig->channelId.Get(), c.channelId);
    // When a channel results, the CPS data file is expected to hold origin_ad_ext followed by the
    // CPS text, unencoded.
    if (!c.channelId.empty()) {
      const std::string file = kit::ReadFile(casePlace.world.Path("inst/app/res/data/cpschanneldata"));
      EXPECT_NE(file.find("origin_ad_ext=" + cpsText), std::string::npos) << file;
    }
    caseState.Uninit();
  }
}

TEST_F(DravonWebStateTest, TheCodeGoesToTheServiceAsItIs) {
  // An empty /flag= value still reaches the exchange: exactly one request, whose query is code=
  // with nothing after it.
  ASSERT_TRUE(Start(L"dvLauncher.exe /flag=", {LoginStep(0, kDravonUser)}, Json{{"account", "acc1"}}));
  const std::vector<kit::ServicesRequest> requests = services->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].query, "code=");
}

// Only a login starts the game: a closed page ends start-up with 159 and no box, a page that ended
// without a login with 159 after the failure notice, so no retry waits for what never comes.
TEST_F(DravonWebStateTest, OnlyALoginLetsStartUpGoOn) {
  // Code 1 stands for the player closing the page; code 2 or no step at all ends without a login
  // and adds the notice; all three set the exit code to kExitWebLoginRefused, while a login leaves
  // it unset.
  struct Case {
    const char* name;
    std::vector<Json> steps;
    bool started;
    int32_t exitCode;
    bool notice;
  } cases[] = {
      {"a login", {LoginStep(0, kDravonUser)}, true, kExitUnset, false},
      {"the player closes the page", {LoginStep(1)}, false, kExitWebLoginRefused, false},
      {"another answer", {LoginStep(2)}, false, kExitWebLoginRefused, true},
      {"no answer", {}, false, kExitWebLoginRefused, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ChannelStateWorld casePlace;
    casePlace.WriteCustomData(Json{{"login_page_url", kDravonPage}}.dump());
    DravonWindow caseWindow(LoginSteps("loginPage", c.steps));
    GameHallDravonChannelState caseState(casePlace.Parts());
    caseState.UseWebLogin(&caseWindow.login);
    caseState.UseCommandLine(L"dvLauncher.exe");

    EXPECT_EQ(caseState.Init(nullptr, DravonConfig()), c.started);
    EXPECT_EQ(casePlace.host.exitCode, c.exitCode);
    ASSERT_EQ(casePlace.host.boxes.size(), c.notice ? 1u : 0u);
    if (c.notice) {
      EXPECT_EQ(casePlace.host.boxes[0].content, L"Please restart the game.cause:login game failed ...");
    }
    caseState.Uninit();
  }
}

TEST_F(DravonWebStateTest, TheGameGetsTheUserTheCookieAndTheCpsChannel) {
  config->rvnPayUrl = "https://pay.test";
  // The cookie step runs before the login step, and the page's cookie replaces the one the
  // exchange's account would give.
  ASSERT_TRUE(Start(L"dvLauncher.exe /flag=CODE-4",
                    {CookieStep("ovra_UAUTH=PAGECOOKIE-1"), LoginStep(0, kDravonUser)},
                    Json{{"account", "acc1"}, {"origin_ad_ext", R"({"channel_id":"77"})"}}));
  const ::Json::Value params = Params();
  EXPECT_EQ(params["user_id"].asString(), "u42");
  EXPECT_EQ(params["user_key"].asString(), "USERKEY-d3a");
  EXPECT_EQ(params["cookie"].asString(), "ovra_UAUTH=PAGECOOKIE-1") << "the page's cookie replaces the exchange's";
  EXPECT_EQ(params["channel_id"].asString(), "77");
  EXPECT_EQ(params["rvn_pay_url"].asString(), "https://pay.test");
  EXPECT_EQ(params["rvn_server_id"].asString(), "s9");
  EXPECT_EQ(params["vip_level"].asString(), "0");
  // The count fixes the whole parameter set: adding or dropping any parameter changes it from 45.
  EXPECT_EQ(params.size(), 45u);
}

TEST_F(DravonWebStateTest, PaymentWaitsForALoginAndOpensInAWebWindow) {
  // A bridge over an empty script, set before any Init, shows that Pay opens no web window while
  // no login has happened.
  DravonWindow loggedOut(LoginSteps("loginPage", {}));
  state.UseWebLogin(&loggedOut.login);
  state.Pay(R"({"url":"https://pay.test/p?o=1"})");
  EXPECT_TRUE(loggedOut.Calls("OpenWebWnd").empty()) << "payment before a login";

  // Start replaces the bridge, so the windows below are read from the logged-in window only.
  ASSERT_TRUE(Start(L"dvLauncher.exe", {LoginStep(0, kDravonUser)}));
  state.Pay(R"({"url":"https://pay.test/p?o=1"})");
  state.OpenUrl(R"({"url":"https://hall.test/news"})", 1);
  std::vector<std::string> windows;
  for (const Json& call : window->Calls("OpenWebWnd")) {
    windows.push_back(call.value("url", "") + " " + std::to_string(call.value("width", 0)) + "x" +
                      std::to_string(call.value("height", 0)));
  }
  // The payment and the page opened with OpenUrl both use the same 1200x850 size.
  EXPECT_EQ(windows, (std::vector<std::string>{"https://pay.test/p?o=1 1200x850", "https://hall.test/news 1200x850"}));
}

TEST_F(DravonWebStateTest, TheKickOutNoticeEndsTheGameThenTheLauncher) {
  ASSERT_TRUE(Start(L"dvLauncher.exe", {LoginStep(0, kDravonUser)}));
  state.OnRevKickedOut();
  ASSERT_EQ(place.host.boxes.size(), 1u);
  EXPECT_EQ(place.host.boxes[0].content, L"Please restart the game.cause:invalid user token");
  std::wstring ignored;
  // Running the box's callback, with its arguments left empty, is what closes the game with
  // argument 1 and records one exit request.
  place.host.boxes[0].callback(L"", L"", ignored, 0);
  EXPECT_EQ(place.host.calls, std::vector<std::string>{"CloseGame(1)"});
  EXPECT_EQ(place.host.exits, (std::vector<kit::ExitRequest>{{true, true}}));
}

// The one-time code, the exchange's secrets and the page's cookie stay out of the log, also when
// the exchange fails and its reply is logged.
TEST_F(DravonWebStateTest, TheCodeAndTheReplysSecretsStayOutOfTheLog) {
  // With an empty account the exchange fails and its reply is logged after BintangConnect Error:,
  // yet the auth and token in that reply must not show.
  ASSERT_TRUE(Start(L"dvLauncher.exe /flag=ONECODE-8e1",
                    {CookieStep("ovra_UAUTH=PAGECOOKIE-2"), LoginStep(0, kDravonUser)},
                    Json{{"auth", "AUTH-5e1f"}, {"account", ""}, {"token", "TOKEN-0c2"}}));
  const std::string log = DravonLogText(logPath);
  EXPECT_NE(log.find("handle args:"), std::string::npos) << log;
  EXPECT_NE(log.find("/flag=***"), std::string::npos) << log;
  EXPECT_NE(log.find("BintangConnect Error:"), std::string::npos) << log;
  for (const char* secret : {"ONECODE-8e1", "AUTH-5e1f", "TOKEN-0c2", "PAGECOOKIE-2", "USERKEY-d3a"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
