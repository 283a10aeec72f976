// The DvT3 hall's state: what it inherits runs as the common suite; here, its command-line forms,
// the code exchange against the services stand-in, the two login windows over the browser-window
// stand-in, the exit code each answer leaves, the game's parameters and the kick-out notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>

#include "channels/home/dvt3/dvt3_args.h"
#include "channels/home/dvt3/dvt3_channel_state.h"
#include "core/app/app/exit_codes.h"
#include "core/base/json/json_text.h"
#include "kit/common_channel_state_suite.h"
#include "kit/hall_stand_ins.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "web_hall_login_window.h"

namespace kit {

// The suite's states log in on a window that answers with code 0.
template <>
struct ChannelStateStart<GAMELAUNCHER::GameHallDvT3ChannelState> {
  static constexpr bool readsVisible = false;
  static bool Init(GAMELAUNCHER::GameHallDvT3ChannelState& state, std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    return web_hall_test::StartLoggedIn<GAMELAUNCHER::GameHallDvT3WebLogin>(state, std::move(config), "loginWnd");
  }
};

INSTANTIATE_TYPED_TEST_SUITE_P(DvT3, InheritedChannelBehaviour, GAMELAUNCHER::GameHallDvT3ChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

using Json = nlohmann::json;
using DvT3Window = web_hall_test::LoginWindow<GameHallDvT3WebLogin>;
using web_hall_test::LoginStep;
using web_hall_test::LoginSteps;

constexpr char kDvT3Page[] = "https://dvt3.test/login";
const Json kDvT3User = {{"user_id", "u35"}, {"login_time", "1700000000"}};

// The exchange's reply: "data" with the members given.
std::string DvT3BintangScript(const Json& data) {
  const Json routes = {{{"method", "GET"}, {"path", "/bintang"},
                        {"replies", {{{"body", Json{{"data", data}}.dump()}}}}}};
  return Json{{"routes", routes}}.dump();
}

// One start of the state in an installation of its own.
struct DvT3Start {
  DvT3Start(const std::wstring& commandLine, const std::vector<Json>& windowSteps, const Json& reply) {
    place.WriteCustomData(Json{{"login_page_url", kDvT3Page}}.dump());
    kit::WriteInsPackCon(place.exeDir(), "D:\\dl\\setup_x1_y2.exe");
    services.emplace(place.world.Path(""), DvT3BintangScript(reply));
    config->bintangUrl = services->url("/bintang");
    window.emplace(LoginSteps("loginWnd", windowSteps));
    state.UseWebLogin(&window->login);
    state.UseCommandLine(commandLine);
    started = state.Init(nullptr, config);
  }
  ~DvT3Start() { state.Uninit(); }

  std::vector<std::string> Values(const std::string& call, const std::string& member) const {
    std::vector<std::string> values;
    for (const Json& line : window->Calls(call)) values.push_back(line.value(member, ""));
    return values;
  }
  std::vector<std::string> CodesSent() const {
    std::vector<std::string> codes;
    for (const kit::ServicesRequest& request : services->requests()) codes.push_back(request.query);
    return codes;
  }

  kit::ChannelStateWorld place;
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  std::optional<kit::ServicesProcess> services;
  std::optional<DvT3Window> window;
  GameHallDvT3ChannelState state{place.Parts()};
  bool started = false;
};

TEST(DvT3Args, TheProtocolFormBecomesTheFlag) {
  struct Case {
    std::wstring argument;
    std::wstring becomes;
  } cases[] = {
      {L"dravondesktop:x/flag=ONE", L"/flag=ONE"},
      {L"DravonDesktop:open?a=1/flag=C-2/flag=3", L"/flag=C-2/flag=3"},
      {L"dravondesktop:/flag=", L"/flag="},
      {L"DravonDesktop:nothing", L"/flag="},
      {L"xDravonDesktop:/flag=ONE", L"xDravonDesktop:/flag=ONE"},
      {L"DRAVONDESKTOP:/flag=ONE", L"DRAVONDESKTOP:/flag=ONE"},
      {L"/flag=PLAIN", L"/flag=PLAIN"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(WithProtocolArguments({L"dvLauncher.exe", c.argument}),
              (std::vector<std::wstring>{L"dvLauncher.exe", c.becomes}));
  }
}

// A code the service takes opens the plain page with the cookie set; without a code, or with one
// it refuses, the page gets the installer's mark.
TEST(DvT3State, TheExchangeDecidesWhichLoginWindowOpens) {
  const std::string marked = std::string(kDvT3Page) + "?fileparam=x1_y2";
  const Json taken = {{"nickname", "Han Mei"}, {"username", "ext3"}, {"auth", "AUTH-35a"}, {"account", "acc35"}};
  struct Case {
    const char* name;
    std::wstring commandLine;
    Json reply;
    std::vector<std::string> codesSent;
    std::string url;
    std::vector<std::string> cookies;
    std::string gameCookie;
  } cases[] = {
      {"no arguments", L"dvLauncher.exe", taken, {}, marked, {}, ""},
      {"the protocol form with a code", L"dvLauncher.exe dravondesktop:x/flag=ONE", taken, {"code=ONE"}, kDvT3Page,
       {"ovra_UNICKNAME =Han+Mei;ovra_external_account =ext3;ovra_UAUTH =AUTH-35a;ovra_ACCOUNT =acc35"},
       "ovra_UNICKNAME =Han+Mei;ovra_external_account =ext3;ovra_UAUTH =AUTH-35a;ovra_ACCOUNT =acc35"},
      {"an argument without a code", L"dvLauncher.exe other=1", Json::object(), {"code="}, marked, {}, ""},
      {"a refused code keeps its cookie parts", L"dvLauncher.exe /flag=BAD",
       Json{{"auth", "AUTH-35b"}, {"account", ""}}, {"code=BAD"}, marked, {},
       "ovra_UAUTH =AUTH-35b;ovra_ACCOUNT ="},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DvT3Start start(c.commandLine, {LoginStep(0, kDvT3User)}, c.reply);
    ASSERT_TRUE(start.started);
    EXPECT_EQ(start.CodesSent(), c.codesSent);
    EXPECT_EQ(start.Values("OpenLoginWnd", "url"), std::vector<std::string>{c.url});
    EXPECT_EQ(start.Values("SetCookie", "cookie"), c.cookies);
    ::Json::Value params;
    ASSERT_TRUE(ParseJsonObject(start.state.BuildGameParams(), params));
    EXPECT_EQ(params["cookie"].asString(), c.gameCookie);
    EXPECT_EQ(params["user_id"].asString(), "u35");
  }
}

// A login keeps 159 until the game reports its end; a closed window, or a window without any
// answer, ends start-up with 159 and no box; another answer with 159 and the failure notice, so no
// retry waits for what never comes. After an exchange the player counts as logged in whatever the
// window says.
TEST(DvT3State, TheWindowsAnswerDecidesStartUpAndTheExitCode) {
  struct Case {
    const char* name;
    std::wstring commandLine;
    std::vector<Json> steps;
    bool started;
    int32_t exitCode;
    bool notice;
  } cases[] = {
      {"a login", L"dvLauncher.exe", {LoginStep(0, kDvT3User)}, true, kExitWebLoginRefused, false},
      {"the player closes the window", L"dvLauncher.exe", {LoginStep(1)}, false, kExitWebLoginRefused, false},
      {"no answer", L"dvLauncher.exe", {}, false, kExitWebLoginRefused, false},
      {"another answer", L"dvLauncher.exe", {LoginStep(2)}, false, kExitWebLoginRefused, true},
      {"after an exchange, another answer", L"dvLauncher.exe /flag=ONE", {LoginStep(2)}, true, kExitWebLoginRefused,
       false},
      {"after an exchange, the window closed", L"dvLauncher.exe /flag=ONE", {LoginStep(1)}, false,
       kExitWebLoginRefused, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DvT3Start start(c.commandLine, c.steps, Json{{"auth", "AUTH-35c"}, {"account", "acc35"}});
    EXPECT_EQ(start.started, c.started);
    EXPECT_EQ(start.place.host.exitCode, c.exitCode);
    EXPECT_EQ(start.place.host.boxes.size(), c.notice ? 1u : 0u);
  }
}

TEST(DvT3State, TheGameGetsFortyTwoKeysWithoutTheCpsAndRvnOnes) {
  DvT3Start start(L"dvLauncher.exe", {LoginStep(0, kDvT3User)}, Json::object());
  ::Json::Value params;
  ASSERT_TRUE(ParseJsonObject(start.state.BuildGameParams(), params));
  EXPECT_EQ(params.size(), 42u);
  for (const char* key : {"channel_id", "rvn_pay_url", "rvn_server_id"}) EXPECT_FALSE(params.isMember(key)) << key;
}

TEST(DvT3State, TheKickOutNoticeLeavesTheGameToTheExit) {
  DvT3Start start(L"dvLauncher.exe", {LoginStep(0, kDvT3User)}, Json::object());
  start.state.OnRevKickedOut();
  ASSERT_EQ(start.place.host.boxes.size(), 1u);
  std::wstring ignored;
  start.place.host.boxes[0].callback(L"", L"", ignored, 0);
  EXPECT_TRUE(start.place.host.calls.empty());
  EXPECT_EQ(start.place.host.exits, (std::vector<kit::ExitRequest>{{true, true}}));
}

}  // namespace
}  // namespace GAMELAUNCHER
