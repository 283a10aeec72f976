// The XinYou173 channel's state: what it inherits runs as the common suite; here, its web login
// over the browser-window stand-in (which answers as the hall's page), the start it refuses, the
// game's parameters, pages and payment, the kick-out notice, the web engines it ends and its log.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <json/value.h>

#include "channels/halls/xinyou173/xinyou173_channel_state.h"
#include "core/app/app/exit_codes.h"
#include "core/base/json/json_text.h"
#include "kit/child_process.h"
#include "kit/common_channel_state_suite.h"
#include "kit/hall_stand_ins.h"
#include "kit/temp_world.h"
#include "support/log/launcher_log.h"
#include "support/text/text_conversion.h"
#include "xinyou173_login_page.h"

namespace kit {

// The suite's states log in on a page that answers uid=42&sid=7.
template <>
struct ChannelStateStart<GAMELAUNCHER::XinYou173ChannelState> {
  static constexpr bool readsVisible = true;
  // The page lives only inside Init, so the state is detached from it before it is destroyed.
  static bool Init(GAMELAUNCHER::XinYou173ChannelState& state, std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    const std::string script = LoginPageScript("uid=42&sid=7");
    xinyou173_test::LoginPage page(&script);
    state.UseWebLogin(&page.login);
    const bool started = state.Init(nullptr, std::move(config));
    state.UseWebLogin(nullptr);
    return started;
  }
};

// Runs the common InheritedChannelBehaviour suite on this state type, started through the
// specialisation above.
INSTANTIATE_TYPED_TEST_SUITE_P(XinYou173, InheritedChannelBehaviour, GAMELAUNCHER::XinYou173ChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

using xinyou173_test::LoginPage;
using xinyou173_test::PageAnswer;
using xinyou173_test::PageAnswers;

constexpr char kXinYouPageUrl[] = "https://173.test/login?game=408";
const std::wstring kLoginFailedNotice = L"Please restart the game.cause:login game failed ...";

// The launcher log's text with its UTF-16 zero bytes dropped, enough to search ASCII in.
std::string XinYouLogText(const std::string& path) {
  // The log is UTF-16, so dropping the zero bytes leaves ASCII text as plain bytes; other
  // characters come out garbled, which is enough for find().
  std::string text = kit::ReadFile(path);
  text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
  return text;
}

class XinYou173StateTest : public testing::Test {
 protected:
  // The page address comes from bintangUrl; the destructor detaches the launcher window and runs
  // Uninit before the log is closed.
  XinYou173StateTest() {
    place.WriteCustomData("{}");
    config->bintangUrl = kXinYouPageUrl;
    InitLog(true, true, Utf8ToWide(logPath).c_str());
  }
  ~XinYou173StateTest() override {
    state.SetLauncherWnd(nullptr);
    state.Uninit();
    InitLog(true, false, nullptr);
  }

  // Init with the page (or no library) as the login; the page stays for the state's pages.
  bool Start(const std::optional<std::string>& script) {
    // emplace replaces any earlier page; with no script the page's folder holds no library.
    page.emplace(script ? &*script : nullptr);
    state.UseWebLogin(&page->login);
    return state.Init(nullptr, config);
  }
  bool StartLoggedIn() { return Start(kit::LoginPageScript("uid=42&sid=7")); }

  Json::Value Params() {
    Json::Value params;
    // EXPECT rather than ASSERT, so a failed parse returns an empty object and the test goes on.
    EXPECT_TRUE(ParseJsonObject(state.BuildGameParams(), params));
    return params;
  }

  kit::ChannelStateWorld place;
  const std::string logPath = place.world.Path("launcher.log");
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  std::optional<LoginPage> page;
  // The state is declared last, so it is destroyed before the page whose login it points at.
  XinYou173ChannelState state{place.Parts()};
};

TEST_F(XinYou173StateTest, TheLoginPageOpensOnTheConfiguredAddressWithItsCallbackInPlace) {
  ASSERT_TRUE(StartLoggedIn());
  EXPECT_EQ(page->Names(), (std::vector<std::string>{"getInstance", "Init", "SetLoginCallback", "SetCloseCallback",
                                                     "OpenLoginPage", "Login"}));
  // The login callback is set and the close callback left empty.
  EXPECT_EQ(page->Calls("SetLoginCallback").at(0)["empty"], false);
  EXPECT_EQ(page->Calls("SetCloseCallback").at(0)["empty"], true);
  EXPECT_EQ(page->Calls("OpenLoginPage").at(0)["url"], kXinYouPageUrl);
}

// Only a login that gives both a user id and a server id starts; a page the player closed, or
// one that never answers, refuses the start as a refused login does.
TEST_F(XinYou173StateTest, TheLoginsAnswersDecideTheStart) {
  struct Case {
    const char* name;
    std::optional<std::string> script;  // none: no library
    std::string configuredServer;
    bool started;
    std::string userId;
    std::string serverId;
    // The string the game gets as sw_msg, compared only when given.
    std::optional<std::string> swMsg;  // none: not looked at
    int32_t exitCode;
    bool notice;
  };
  // Both ids are needed unless the config supplies the server; an empty uid or keys with other
  // names are refused with the notice; code 1 is a closed page and refuses without a notice or
  // reading the text; only the first answer counts; a page that never answers and a missing
  // library refuse with no exit code and no notice.
  const Case cases[] = {
      {"a login", PageAnswers({{200, "uid=42&sid=7"}}), "", true, "42", "7", "uid=42&sid=7", kExitUnset, false},
      {"a user id and the configured server", PageAnswers({{200, "uid=42"}}), "s9", true, "42", "s9", "uid=42",
       kExitUnset, false},
      {"a user id alone", PageAnswers({{200, "uid=42"}}), "", false, "", "", std::nullopt, kExitWebLoginRefused, true},
      {"an empty user id", PageAnswers({{200, "uid=&sid=7"}}), "", false, "", "", std::nullopt, kExitWebLoginRefused,
       true},
      {"keys of other names", PageAnswers({{200, "UID=1&uid2=2&sid=3"}}), "", false, "", "", std::nullopt,
       kExitWebLoginRefused, true},
      {"the page closed", kit::ClosedLoginScript(), "", false, "", "", std::nullopt, kExitWebLoginRefused, false},
      {"a closed page's text is not read", PageAnswers({{1, "uid=42&sid=7"}}), "", false, "", "", std::nullopt,
       kExitWebLoginRefused, false},
      {"closed after a login", PageAnswers({{200, "uid=42&sid=7"}, {1, ""}}), "", true, "42", "7", std::nullopt,
       kExitUnset, false},
      {"a login after a refusal", PageAnswers({{200, "uid=42"}, {200, "uid=42&sid=7"}}), "", false, "", "",
       std::nullopt, kExitWebLoginRefused, true},
      {"a page that never answers", std::string(R"({"loginPage": []})"), "", false, "", "", std::nullopt, kExitUnset,
       false},
      {"no library", std::nullopt, "", false, "", "", std::nullopt, kExitUnset, false},
  };
  // Each case gets its own world, config and page, so exit codes and boxes never carry over;
  // casePage is declared before the state, so the state is destroyed first.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ChannelStateWorld fresh;
    fresh.WriteCustomData("{}");
    auto game = std::make_shared<GameConfig>();
    game->rvnServerId = c.configuredServer;
    LoginPage casePage(c.script ? &*c.script : nullptr);
    XinYou173ChannelState started(fresh.Parts());
    started.UseWebLogin(&casePage.login);

    EXPECT_EQ(started.Init(nullptr, game), c.started);

    EXPECT_EQ(fresh.host.exitCode, c.exitCode);
    // ASSERT stops the case before boxes[0] is read when no box was shown.
    ASSERT_EQ(fresh.host.boxes.size(), c.notice ? 1u : 0u);
    if (c.notice) {
      const kit::ShownBox& notice = fresh.host.boxes[0];
      EXPECT_TRUE(notice.modal);
      EXPECT_EQ(notice.title, L"Notice");
      EXPECT_EQ(notice.content, kLoginFailedNotice);
      EXPECT_EQ(notice.applyText, L"OK");
      EXPECT_EQ(notice.cancelText, L"");
      EXPECT_EQ(notice.skin, L"XML_MSGBOX");
      EXPECT_EQ(notice.owner, nullptr);
      EXPECT_FALSE(notice.oneButton);
    }
    if (c.started) {
      Json::Value params;
      ASSERT_TRUE(ParseJsonObject(started.BuildGameParams(), params));
      EXPECT_EQ(params["user_id"].asString(), c.userId);
      EXPECT_EQ(params["rvn_server_id"].asString(), c.serverId);
      if (c.swMsg) {
        EXPECT_EQ(params["sw_msg"].asString(), *c.swMsg);
      }
    }
    started.Uninit();
  }
}

TEST_F(XinYou173StateTest, ARefusedStartFailsItsArgumentsWith102) {
  ASSERT_FALSE(Start(kit::ClosedLoginScript()));
  const std::string log = XinYouLogText(logPath);
  EXPECT_NE(log.find("[Dravongame channel] connect game lobby failed."), std::string::npos) << log;
  EXPECT_NE(log.find("[common channel] handle args failed(102)."), std::string::npos) << log;
}

TEST_F(XinYou173StateTest, TheGameGetsTheLoginAndTheConfigurationAsStrings) {
  config->test = 1;
  config->gameType = 2;
  config->opId = "17";
  config->rvnPayUrl = "https://pay.173.test/";
  // Every value is set so the parameters show that config fields reach the game as given.
  config->opAppKey = "app-key";
  config->exeExtraParam = "--fast";
  config->channelId.Set("c1");
  ASSERT_TRUE(StartLoggedIn());
  const Json::Value params = Params();

  const std::vector<std::string> names = params.getMemberNames();
  const std::set<std::string> keys(names.begin(), names.end());
  // clang-format off
  const std::set<std::string> expected = {
      "user_id", "user_key", "pf_key", "pf", "gkey", "login_server_id", "login_time", "is_adult", "vip_level",
      "test", "op_id", "channel_id", "account_system_id", "op_game_id", "op_game_name", "op_app_id", "app_id",
      "op_name", "sguid", "device_id", "device_name", "lang", "game_type", "game_id", "game_name", "exe_name",
      "game_root_path", "sdk_id", "conf_id", "scheme_id", "package_id", "vsdk_app_id", "vsdk_key", "os",
      "sdk_version", "screen_resolution", "main_domain", "collect_url", "srv_url", "role_url", "anti_addict_url",
      "exe_extra_parame", "rvn_pay_url", "rvn_server_id", "sw_msg", "op_app_key"};
  // clang-format on
  EXPECT_EQ(keys, expected);
  // Only test and game_type are integers; every other parameter, numbers included, is a string.
  for (const std::string& key : names) {
    if (key == "test" || key == "game_type") {
      EXPECT_TRUE(params[key].isInt()) << key;
    } else {
      EXPECT_TRUE(params[key].isString()) << key;
    }
  }
  struct Case {
    const char* key;
    Json::Value value;
  } cases[] = {
      {"user_id", "42"},
      {"rvn_server_id", "7"},
      {"sw_msg", "uid=42&sid=7"},
      {"is_adult", "0"},
      {"vip_level", "0"},
      {"user_key", ""},
      {"test", 1},
      {"game_type", 2},
      {"channel_id", "c1"},
      {"op_app_key", "app-key"},
      {"rvn_pay_url", "https://pay.173.test/"},
      {"exe_extra_parame", "--fast"},
  };
  for (const Case& c : cases) EXPECT_EQ(params[c.key], c.value) << c.key;
}

// Pages open 1200 by 850 with flags 0 and payments 650 by 438 with flags 1; a URL that is not a
// web address, an empty or missing URL and text that is not JSON open nothing.
TEST_F(XinYou173StateTest, TheGamesPagesAndPaymentOpenInTheLibrarysWebWindows) {
  ASSERT_TRUE(StartLoggedIn());
  struct Case {
    const char* name;
    std::function<void()> request;
    std::optional<nlohmann::json> opened;  // none: nothing opened
  } cases[] = {
      {"a page, as the game wrote it", [&] { state.OpenUrl(R"({"url":"https://173.test/a%20b"})", 1); },
       nlohmann::json{{"url", "https://173.test/a%20b"}, {"width", 1200}, {"height", 850}, {"flags", 0}}},
      {"a payment page", [&] { state.Pay(R"({"url":"https://pay.173.test/order?id=5"})"); },
       nlohmann::json{{"url", "https://pay.173.test/order?id=5"}, {"width", 650}, {"height", 438}, {"flags", 1}}},
      {"a page that is no web address", [&] { state.OpenUrl(R"({"url":"file:///etc/passwd"})", 1); }, std::nullopt},
      {"a payment page that is no web address", [&] { state.Pay(R"({"url":"/bin/sh"})"); }, std::nullopt},
      {"an empty page", [&] { state.OpenUrl(R"({"url":""})", 1); }, std::nullopt},
      {"a payment without url", [&] { state.Pay(R"({"amount":6})"); }, std::nullopt},
      {"a page not in JSON", [&] { state.OpenUrl("https://173.test/", 1); }, std::nullopt},
      {"a payment not in JSON", [&] { state.Pay("https://pay.173.test/"); }, std::nullopt},
  };
  for (const Case& c : cases) {
    // Counting OpenWebWnd calls before each request lets each case check only the call it added.
    const size_t before = page->Calls("OpenWebWnd").size();
    c.request();
    const std::vector<nlohmann::json> calls = page->Calls("OpenWebWnd");
    ASSERT_EQ(calls.size(), before + (c.opened ? 1 : 0)) << c.name;
    if (!c.opened) continue;
    nlohmann::json call = calls.back();
    // The "call" name is dropped so only the window's arguments are compared.
    call.erase("call");
    EXPECT_EQ(call, *c.opened) << c.name;
  }
}

TEST_F(XinYou173StateTest, APaymentBeforeALoginOpensNothing) {
  ASSERT_FALSE(Start(kit::ClosedLoginScript()));
  state.Pay(R"({"url":"https://pay.173.test/order?id=5"})");
  EXPECT_TRUE(page->Calls("OpenWebWnd").empty());
}

TEST_F(XinYou173StateTest, TheActionStartsTheProgramAfterTheHardwareReport) {
  ASSERT_TRUE(StartLoggedIn());
  state.OnAction();
  // The hardware report must come before the program starts.
  EXPECT_EQ(place.host.calls, (std::vector<std::string>{"ReportHardwareInfo", "StartProgram"}));
}

TEST_F(XinYou173StateTest, TheStartShowsItsProgressOnlyWhileTheWindowShows) {
  // wnd_visible in the custom data alone decides whether the start shows progress.
  for (const auto& [custom, shows] : {std::pair<const char*, bool>{R"({"wnd_visible":0})", false},
                                      std::pair<const char*, bool>{R"({"wnd_visible":1})", true}}) {
    kit::ChannelStateWorld fresh;
    fresh.WriteCustomData(custom);
    const std::string script = kit::LoginPageScript("uid=42&sid=7");
    LoginPage casePage(&script);
    XinYou173ChannelState started(fresh.Parts());
    started.UseWebLogin(&casePage.login);
    ASSERT_TRUE(started.Init(nullptr, std::make_shared<GameConfig>()));
    EXPECT_EQ(started.ShowStartProgress(), shows) << custom;
    started.Uninit();
  }
}

TEST_F(XinYou173StateTest, TheHallsWindowSettingsAreRead) {
  place.WriteCustomData(R"json({"login_page_url":"https://173.test/page","service_url":"https://173.test/help",
                                "join_url":"https://173.test/join","wnd_btn_service_rc":"(10,20,110,50)"})json");
  ASSERT_TRUE(StartLoggedIn());
  const std::shared_ptr<WndConfig> window = state.GetWndConfig();
  EXPECT_EQ(window->login_page_url, "https://173.test/page");
  EXPECT_EQ(window->service_url, "https://173.test/help");
  EXPECT_EQ(window->join_url, "https://173.test/join");
  // The rectangle text "(10,20,110,50)" is parsed, and its third number becomes right, 110.
  EXPECT_EQ(window->wnd_btn_service_rc.right, 110);
}

// The notice is not modal, is owned by the main window and calls nothing until answered; answering
// "cancle" closes the game with 1 and then asks the launcher to exit.
TEST_F(XinYou173StateTest, AKickedOutPlayersNoticeEndsTheGameThenTheLauncher) {
  ASSERT_TRUE(StartLoggedIn());
  place.host.mainWnd = reinterpret_cast<HWND>(0x42);
  state.OnRevKickedOut();
  ASSERT_EQ(place.host.boxes.size(), 1u);
  const kit::ShownBox& notice = place.host.boxes[0];
  EXPECT_FALSE(notice.modal);
  EXPECT_EQ(notice.content, L"Please restart the game.cause:invalid user token");
  EXPECT_EQ(notice.owner, place.host.mainWnd);
  EXPECT_TRUE(place.host.calls.empty());

  std::wstring third;
  notice.callback(L"cancle", L"", third, 0);
  EXPECT_EQ(place.host.calls, std::vector<std::string>{"CloseGame(1)"});
  EXPECT_EQ(place.host.exits, (std::vector<kit::ExitRequest>{{true, true}}));
}

TEST_F(XinYou173StateTest, TheClosedGameEndsTheLauncher) {
  ASSERT_TRUE(StartLoggedIn());
  state.OnRevGameClosed();
  EXPECT_EQ(place.host.exits, (std::vector<kit::ExitRequest>{{true, true}}));
}

// Copies of the web engine that a crashed run left are ended before the page opens, and those
// the login left when the state goes.
TEST_F(XinYou173StateTest, LeftoverWebEnginesAreEndedAroundTheLogin) {
  // Init must end the two engines started before it, and Uninit the one started after Init.
  const std::string enginePath = kit::PlaceWebEngine(place.exeDir());
  auto engine = [&] { return kit::ChildProcess::Start(enginePath); };
  std::vector<kit::ChildProcess> leftovers;
  leftovers.push_back(engine());
  leftovers.push_back(engine());
  {
    const std::string script = kit::LoginPageScript("uid=42&sid=7");
    LoginPage casePage(&script);
    XinYou173ChannelState started(place.Parts());
    started.UseWebLogin(&casePage.login);
    ASSERT_TRUE(started.Init(nullptr, std::make_shared<GameConfig>()));
    for (kit::ChildProcess& leftover : leftovers) EXPECT_TRUE(leftover.Wait()) << "a leftover engine still runs";

    leftovers.push_back(engine());
    started.Uninit();
  }
  EXPECT_TRUE(leftovers.back().Wait()) << "the login's engine outlived the state";
}

TEST_F(XinYou173StateTest, TheLoginsSecretsStayOutOfTheLog) {
  // The token and sign values are masked as *** in the log, while uid and sid are kept.
  ASSERT_TRUE(Start(PageAnswers({{200, "uid=42&sid=7&token=PAGETOKEN-5d1&sign=PAGESIGN-0af"}})));
  const std::string log = XinYouLogText(logPath);
  EXPECT_NE(log.find("[Xinyou hall] from web login: uid=42&sid=7&token=***&sign=***"), std::string::npos) << log;
  for (const char* secret : {"PAGETOKEN-5d1", "PAGESIGN-0af"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
