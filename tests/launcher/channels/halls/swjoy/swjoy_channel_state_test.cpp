// The Swjoy channel's state in this process: what it inherits runs as the common suite; here the
// login road with the real login window played by a person, the exchange against the services
// stand-in and the hall window stand-in as real processes, the game's parameters, and the game's
// requests.
#include "channels/halls/swjoy/swjoy_channel_state.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "channels/halls/swjoy/swjoy_code_exchange.h"
#include "channels/halls/swjoy/swjoy_web_login.h"
#include "core/app/app/exit_codes.h"
#include "core/app/browser/browser_wnd_host.h"
#include "core/app/windows/window_messages.h"
#include "kit/common_channel_state_suite.h"
#include "kit/hall_stand_ins.h"
#include "kit/hall_window_process.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"
#include "swjoy_login_play.h"

namespace kit {

// The suite's states are started without hall arguments and their player leaves the login window
// by its title bar: no login, and Init goes on.
template <>
struct ChannelStateStart<GAMELAUNCHER::GameHallSwjoyChannelState> {
  static constexpr bool readsVisible = false;
  // The states of the common suite start with a bare command line and a fresh login window, and
  // the player closes by the title bar, so no login happens and the inherited tests run on
  // whatever Init returns; the play lives only for the span of Init.
  static bool Init(GAMELAUNCHER::GameHallSwjoyChannelState& state, std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    state.UseCommandLine(L"dvLauncher.exe");
    state.UseWebLogin(std::make_shared<GAMELAUNCHER::GameHallSwjoyWebLogin>());
    swjoy_test::SwjoyLoginPlay play(swjoy_test::SwjoyLoginPlay::Act::kTitleBarClose);
    return state.Init(nullptr, std::move(config));
  }
};

// Runs every inherited common test against this state type.
INSTANTIATE_TYPED_TEST_SUITE_P(Swjoy, InheritedChannelBehaviour, GAMELAUNCHER::GameHallSwjoyChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

using swjoy_test::SwjoyLoginPlay;
using Json = nlohmann::json;

// Distinct marker values, so each one can be looked for in the log, in the game's parameters and
// in the hall's records.
constexpr char kSwjoyToken[] = "HALLTOKEN-4e1f";
constexpr char kSwjoyCode[] = "OAUTHCODE-7a2b";
constexpr wchar_t kSwjoyCodeLanding[] = L"https://passport.swjoy.com/oauth2/5686/?code=OAUTHCODE-7a2b&state=s";
// The exchange's data object; BuildGameParams passes it on as sw_msg, serialized compactly with a
// trailing newline.
constexpr char kSwjoyLoginData[] = R"({"loginResultJson":{"logininfo":{"account":"player-77"}},"sign":"SIGN-3c9d"})";

// For example, SwjoyReplyWithCode(1) gives {"code":1,"data":{...}}; the tests below show that code
// 1 logs in and code 0 is refused.
std::string SwjoyReplyWithCode(int code) {
  return std::string(R"({"code":)") + std::to_string(code) + R"(,"data":)" + kSwjoyLoginData + "}";
}

// The exchange route: the code, op id and game id as the state sends them.
Json SwjoyExchangeRoute(const Json& replies) {
  // The route answers only a GET that carries all four of these query values, so a request with
  // another code, op id or game id gets none of these replies.
  return {{"method", "GET"},
          {"path", "/sw/login"},
          {"query", {{"server_id", "1"}, {"op_id", "90"}, {"game_id", "408"}, {"code", kSwjoyCode}}},
          {"replies", replies}};
}

// NUL bytes are stripped, as in the window test, so the plain search in find works.
std::string SwjoyLogText(const std::string& path) {
  std::string text = kit::ReadFile(path);
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  return text;
}

class SwjoyStateTest : public testing::Test {
 protected:
  // The services process starts with no routes, and each test scripts its route before Init; the
  // custom data's login page is the base to which the state adds its redirect query.
  SwjoyStateTest() : services(place.world.root(), R"({"routes": []})"), hall(place.world.Path("hall")) {
    place.WriteCustomData(R"({"login_page_url":"https://passport.swjoy.com/oauth2/authorize"})");
    InitLog(true, true, Utf8ToWide(logPath).c_str());
    // The exchange goes to the services process's route, with the op and game ids that
    // SwjoyExchangeRoute expects.
    config->mainDomain = services.url("/sw/login");
    config->opId = "90";
    config->gameId = "408";
  }
  ~SwjoyStateTest() override {
    // The launcher window is cleared before Uninit, and logging is turned off only afterwards, so
    // anything Uninit writes still lands in the file.
    state.SetLauncherWnd(nullptr);
    state.Uninit();
    InitLog(true, false, nullptr);
  }

  // The hall's line, the exchange's replies, and Init while the player does the act.
  bool StartWith(const Json& replies, SwjoyLoginPlay::Act act, std::vector<std::wstring> pages = {kSwjoyCodeLanding},
                 const std::wstring& line = L"") {
    // The route must be scripted before Init, because the exchange runs inside Init once the
    // redirect lands.
    services.SetScript(Json{{"routes", Json::array({SwjoyExchangeRoute(replies)})}}.dump());
    // The default line holds the hall's window id, a token and an empty --serverid, which the
    // state reads as "0".
    state.UseCommandLine(line.empty() ? L"dvLauncher.exe --winid=" + Utf8ToWide(hall.winId()) + L" --token=" +
                                            Utf8ToWide(kSwjoyToken) + L" --serverid="
                                      : line);
    state.UseWebLogin(webLogin);
    // The play has to exist before Init opens the login window; the page it saw is copied out
    // before the play is destroyed at return.
    SwjoyLoginPlay play(act, std::move(pages));
    const bool started = state.Init(nullptr, config);
    loginPage = play.pageUrl();
    return started;
  }
  bool LogIn() { return StartWith(Json::array({{{"body", SwjoyReplyWithCode(1)}}}), SwjoyLoginPlay::Act::kLandOn); }

  kit::ChannelStateWorld place;
  std::string logPath = place.world.Path("launcher.log");
  kit::ServicesProcess services;
  kit::HallWindowProcess hall;
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  std::shared_ptr<GameHallSwjoyWebLogin> webLogin = std::make_shared<GameHallSwjoyWebLogin>();
  // Declared after place, so place.Parts() is ready when this member is built, since members are
  // initialized in declaration order.
  GameHallSwjoyChannelState state{place.Parts()};
  std::wstring loginPage;
};

TEST_F(SwjoyStateTest, ACodeExchangedForTheAccountLogsInAndReachesTheGame) {
  ASSERT_TRUE(LogIn());
  EXPECT_TRUE(state.loggedIn());
  EXPECT_EQ(place.host.exitCode, kExitUnset);
  // The state sends the configured login page with the redirect address percent-encoded in
  // redirectUri and a swTag added.
  EXPECT_EQ(
      loginPage,
      L"https://passport.swjoy.com/oauth2/authorize?redirectUri=https%3A%2F%2Fpassport.swjoy.com%2Foauth2%2F5686%2F"
      L"&swTag=bkxjyz");
  // The empty --serverid of the default line reads as "0".
  EXPECT_EQ(state.hallArgs().serverId, L"0");

  const Json params = Json::parse(state.BuildGameParams());
  struct Expected {
    const char* key;
    Json value;
  } expected[] = {
      {"user_id", kSwjoyCode},
      {"sw_account", "player-77"},
      {"is_adult", "0"},
      {"vip_level", "0"},
      {"user_key", ""},
      {"op_id", "90"},
      {"game_id", "408"},
      {"sw_msg", "{\"loginResultJson\":{\"logininfo\":{\"account\":\"player-77\"}},\"sign\":\"SIGN-3c9d\"}\n"},
  };
  for (const Expected& e : expected) EXPECT_EQ(params.value(e.key, Json()), e.value) << e.key;

  // Only these two calls reach the hall: first type 2 with the token, after the verify, then type
  // 1 with "1", at the exit; so the login itself sent it nothing.
  state.OnVerifySuccess();
  state.OnExitApp();
  ASSERT_TRUE(hall.WaitForCopyData(2));
  const std::vector<Json> records = hall.CopyData();
  ASSERT_EQ(records.size(), 2u) << "nothing went to the hall during the login";
  EXPECT_EQ(records[0]["type"], 2);
  EXPECT_EQ(records[0]["text"], kSwjoyToken);
  EXPECT_EQ(records[1]["type"], 1);
  EXPECT_EQ(records[1]["text"], "1");

  const std::string log = SwjoyLogText(logPath);
  // The command line and the reply are logged, but in masked form, so none of the token, the code
  // or the sign may appear anywhere in the log.
  for (const char* secret : {kSwjoyToken, kSwjoyCode, "SIGN-3c9d"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret << " in the log";
  }
  EXPECT_NE(log.find("[2144game lobby channel] handle args:dvLauncher.exe --winid="), std::string::npos);
  EXPECT_NE(log.find("[sw game hall] from web login ret data("), std::string::npos);
}

TEST_F(SwjoyStateTest, ALoginThatEndsWithoutAnAccountEndsTheLauncherAndTellsTheHall) {
  struct Case {
    const char* name;
    Json replies;
    SwjoyLoginPlay::Act act;
    bool failureBox;
  } cases[] = {
      {"the close button", Json::array({{{"body", SwjoyReplyWithCode(1)}}}), SwjoyLoginPlay::Act::kCloseButton, false},
      {"an exchange refused", Json::array({{{"body", SwjoyReplyWithCode(0)}}}), SwjoyLoginPlay::Act::kLandOn, true},
      {"an exchange without an account", Json::array({{{"body", R"({"code":1,"data":{}})"}}}),
       SwjoyLoginPlay::Act::kLandOn, true},
      {"an exchange that fails", Json::array({{{"action", "reset"}}}), SwjoyLoginPlay::Act::kLandOn, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The hall lives in this world's session: the cases share it.
    place.host.exitCode = kExitUnset;
    place.host.boxes.clear();
    GameHallSwjoyChannelState refused(place.Parts());
    services.SetScript(Json{{"routes", Json::array({SwjoyExchangeRoute(c.replies)})}}.dump());
    refused.UseCommandLine(L"dvLauncher.exe --winid=" + Utf8ToWide(hall.winId()));
    refused.UseWebLogin(std::make_shared<GameHallSwjoyWebLogin>());
    const size_t before = hall.CopyData().size();
    {
      SwjoyLoginPlay play(c.act, {kSwjoyCodeLanding});
      // The play's scope closes before the checks, so its timer is gone before the next case
      // builds a new one.
      EXPECT_FALSE(refused.Init(nullptr, config));
    }
    // Every failed path ends with kExitWebLoginRefused and one type 1 record to the hall; only the
    // exchange failures show the modal warning box, while the close button shows none.
    EXPECT_EQ(place.host.exitCode, kExitWebLoginRefused);
    ASSERT_TRUE(hall.WaitForCopyData(before + 1));
    EXPECT_EQ(hall.CopyData().back()["type"], 1);
    ASSERT_EQ(place.host.boxes.size(), c.failureBox ? 1u : 0u);
    if (c.failureBox) {
      EXPECT_TRUE(place.host.boxes[0].modal);
      EXPECT_EQ(place.host.boxes[0].title, L"警告");
      EXPECT_EQ(place.host.boxes[0].content, L"账号登录失败...");
    }
    refused.Uninit();
  }
  EXPECT_EQ(SwjoyLogText(logPath).find(kSwjoyCode), std::string::npos);
}

TEST_F(SwjoyStateTest, ALoginWindowLeftWithoutACodeWaitsAndSaysNothingToTheHall) {
  struct Case {
    const char* name;
    SwjoyLoginPlay::Act act;
    std::vector<std::wstring> pages;
  } cases[] = {
      {"the title bar's close", SwjoyLoginPlay::Act::kTitleBarClose, {}},
      {"an empty code", SwjoyLoginPlay::Act::kLandOn, {L"https://passport.swjoy.com/oauth2/5686/?code=&state=s"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    place.host.calls.clear();
    GameHallSwjoyChannelState waiting(place.Parts());
    waiting.UseCommandLine(L"dvLauncher.exe --winid=" + Utf8ToWide(hall.winId()));
    waiting.UseWebLogin(std::make_shared<GameHallSwjoyWebLogin>());
    {
      SwjoyLoginPlay play(c.act, c.pages);
      // Init succeeds yet nobody is logged in: the launcher stays open and waits, and OnAction
      // then starts no program.
      EXPECT_TRUE(waiting.Init(nullptr, config));
    }
    EXPECT_FALSE(waiting.loggedIn());
    EXPECT_EQ(place.host.exitCode, kExitUnset);
    waiting.OnAction();
    EXPECT_EQ(place.host.Count("StartProgram"), 0);
    waiting.OnExitApp();
    waiting.Uninit();
  }
  // Neither case has a code, so no exchange request is ever sent, and even OnExitApp sends the
  // hall nothing.
  EXPECT_TRUE(services.requests().empty()) << "no code, no exchange";
  EXPECT_TRUE(hall.CopyData().empty());
}

TEST_F(SwjoyStateTest, WithoutHallArgumentsTheLoginStillShowsAndNoHallHearsOfIt) {
  // Without a window id the state still shows the login and logs in, but it has no hall window to
  // send records to.
  ASSERT_TRUE(StartWith(Json::array({{{"body", SwjoyReplyWithCode(1)}}}), SwjoyLoginPlay::Act::kLandOn,
                        {kSwjoyCodeLanding}, L"dvLauncher.exe"));
  EXPECT_TRUE(state.loggedIn());
  state.OnVerifySuccess();
  state.OnExitApp();
  EXPECT_TRUE(hall.CopyData().empty());
}

TEST_F(SwjoyStateTest, AfterALoginTheActionStartsTheProgram) {
  ASSERT_TRUE(LogIn());
  state.OnAction();
  // The action reports hardware info first and then starts the program, in that order.
  EXPECT_EQ(place.host.calls, (std::vector<std::string>{"ReportHardwareInfo", "StartProgram"}));
}

TEST_F(SwjoyStateTest, AKickedOutPlayersNoticeEndsTheGameThenTheLauncher) {
  ASSERT_TRUE(LogIn());
  // The kicked-out notice shows a box that is not modal, and it acts only when the box's callback
  // runs: that closes the game with 1 and then asks for the exit recorded as {true, true}.
  state.OnRevKickedOut();
  ASSERT_EQ(place.host.boxes.size(), 1u);
  EXPECT_FALSE(place.host.boxes[0].modal);
  EXPECT_EQ(place.host.boxes[0].content, L"Please restart the game.cause:invalid user token");
  std::wstring third;
  place.host.boxes[0].callback(L"", L"", third, 0);
  EXPECT_EQ(place.host.calls, std::vector<std::string>{"CloseGame(1)"});
  EXPECT_EQ(place.host.exits, (std::vector<kit::ExitRequest>{{true, true}}));
}

TEST_F(SwjoyStateTest, PaymentAndInLauncherPagesOpenWebAddressesInTheWindowLibraryAfterALogin) {
  // The browser window library is put in the exe directory, where its calls are also recorded;
  // they are read back below.
  kit::PlaceBrowserWnd(place.exeDir(), "{}");
  BrowserWndHost browser(Utf8ToWide(place.exeDir()), nullptr);
  // The login object is swapped before LogIn, so the state is built on this browser host.
  webLogin = std::make_shared<GameHallSwjoyWebLogin>(&browser);
  // A payment before the login opens nothing; after it, the non-web, empty and script addresses
  // are also skipped, so only two windows open, in call order.
  state.Pay(R"({"url":"https://pay.example/before"})");
  ASSERT_TRUE(LogIn());
  state.Pay(R"({"url":"https://pay.example/order?id=1"})");
  state.Pay(R"({"url":"file:///etc/passwd"})");
  state.Pay(R"({"url":""})");
  state.OpenUrl(R"({"url":"http://news.example/a"})", 1);
  state.OpenUrl(R"json({"url":"javascript:alert(1)"})json", 1);
  std::vector<Json> opened;
  for (const Json& line : kit::BrowserWndRecord(place.exeDir())) {
    if (line.value("call", "") == "OpenWebWnd") opened.push_back(line);
  }
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(opened[0]["url"], "https://pay.example/order?id=1");
  EXPECT_EQ(opened[1]["url"], "http://news.example/a");
  for (const Json& line : opened) {
    EXPECT_EQ(line["width"], 1200);
    EXPECT_EQ(line["height"], 850);
    EXPECT_EQ(line["flags"], 0);
  }
}

TEST(SwjoyExchangeBound, AServerThatNeverAnswersEndsTheExchangeAtItsBound) {
  kit::TempWorld world;
  kit::ServicesProcess services(world.root(), R"({"routes": [
      {"method": "GET", "path": "/sw/login", "replies": [{"action": "stall"}]}]})");
  // The second argument bounds the exchange, so a server that stalls yields ok false instead of
  // hanging the test.
  const SwjoyLoginData login = ExchangeSwjoyCode(services.url("/sw/login?code=x"), 1);
  EXPECT_FALSE(login.ok);
}

}  // namespace
}  // namespace GAMELAUNCHER
