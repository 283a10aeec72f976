// The KOVEX channel's state: what it inherits runs as the common suite; here, its login against
// the account service stand-in (forms signed over the raw values), replies that are no login, the
// ad attribution an accepted login sends, the token-age check before the game starts, and the
// page's commands.
#include "channels/home/kovex/kovex_channel_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <ctime>
#include <cwchar>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/base/json/json_text.h"
#include "kit/common_channel_state_suite.h"
#include "kit/linked_demo_game.h"
#include "kovex_state_world.h"
#include "windows.h"

namespace kit {

// Makes the common suite start KovexChannelState the way a login-page state is started.
template <>
struct ChannelStateStart<GAMELAUNCHER::KovexChannelState> : LoginPageStateStart<GAMELAUNCHER::KovexChannelState> {};

// Runs the inherited channel behaviour suite against KovexChannelState.
INSTANTIATE_TYPED_TEST_SUITE_P(Kovex, InheritedChannelBehaviour, GAMELAUNCHER::KovexChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

using nlohmann::json;
using kovex_test::KovexLoginBody;
using kovex_test::KovexSignedLogin;
using kovex_test::KovexStateWorld;
using kovex_test::KovexUnsigned;
using kovex_test::PageAnswers;

constexpr char kKovexFreshToken[] = "FRESHTOKEN-k7d2";
// The password holds "&" and "=", so the tests can tell a form-encoded value from a raw one.
constexpr char kKovexLoginData[] = R"({"username":"Player","password":"p&w=PASSWORD-k5"})";

long long KovexNow() { return static_cast<long long>(std::time(nullptr)); }

std::string KovexFreshLoginBody() {
  json body = json::parse(KovexLoginBody("u1", KovexNow()));
  body["accessToken"] = kKovexFreshToken;
  return body.dump();
}

// The signed login route with the given replies, followed by an unsigned route for the same path.
json KovexRoutes(const json& loginReplies) {
  return json::array({KovexSignedLogin(loginReplies), KovexUnsigned("/w_login.web")});
}

// Permission bits of the file, or 0 when stat fails.
unsigned KovexFileMode(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 0777) : 0;
}

// Sends onLogin and waits for one page answer. It returns the last answer, or "" when none came,
// so callers that ignore the result still get the EXPECT failures.
std::string KovexLogIn(KovexStateWorld& world, PageAnswers& answers) {
  EXPECT_TRUE(world.state->OnJsCommand("onLogin", kKovexLoginData, answers.Reply()));
  EXPECT_TRUE(answers.WaitFor(1));
  const auto texts = answers.texts();
  return texts.empty() ? "" : texts.back();
}

// Writes an attribution with ad id "a7" and source value "s" under the user's adsdata key.
void KovexSeedAttribution(const std::wstring& registryId, const wchar_t* sourceType) {
  // The key lives under HKEY_CURRENT_USER at Software\Microsoft\<registryId>\adsdata.
  const std::wstring path = L"Software\\Microsoft\\" + registryId + L"\\adsdata";
  HKEY key = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (const auto& [name, value] : {std::pair<const wchar_t*, const wchar_t*>{L"source_type", sourceType},
                                    {L"ad_id", L"a7"},
                                    {L"source_value", L"s"}}) {
    // The REG_SZ size is given in bytes and includes the terminating null, so L"a7" is (2 + 1) * 2
    // = 6 bytes.
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                             static_cast<DWORD>((wcslen(value) + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }
  RegCloseKey(key);
}

// Records the thread that builds the game's parameters, which the game start does.
class ThreadNotingKovexState : public KovexChannelState {
 public:
  using KovexChannelState::KovexChannelState;
  // Records the calling thread before delegating, so the parameters built are unchanged.
  std::string BuildGameParams() override {
    startThread = std::this_thread::get_id();
    return KovexChannelState::BuildGameParams();
  }
  // Atomic because it is written on the thread that starts the game and read by the test thread.
  // The default id means the game has not started yet.
  std::atomic<std::thread::id> startThread{};
};

TEST(KovexState, ASignedLoginTakesThePlayerAndCachesTheCredentialsForTheOwnerOnly) {
  KovexStateWorld world(KovexRoutes(json::array({{{"body", KovexLoginBody("u1", KovexNow())}}})));
  ASSERT_TRUE(world.Start());
  PageAnswers answers;
  const std::string reply = KovexLogIn(world, answers);
  EXPECT_NE(reply.find("\"status\":0"), std::string::npos) << reply;

  const auto logins = world.RequestsTo("/w_login.web");
  ASSERT_EQ(logins.size(), 1u);
  // The password reaches the service form-encoded inside the login body.
  EXPECT_NE(logins[0].body.find("&pwd=p%26w%3DPASSWORD-k5&"), std::string::npos) << logins[0].body;
  EXPECT_EQ(world.config->userId.Get(), "u1");
  EXPECT_EQ(world.config->brandSdkToken.Get(), kovex_test::kToken);
  EXPECT_EQ(KovexFileMode(world.CachePath("USER_INFO_DATA")), 0600u);

  Json::Value params;
  ASSERT_TRUE(ParseJsonObject(world.state->BuildGameParams(), params));
  EXPECT_EQ(params["user_id"].asString(), "u1");
  Json::Value login;
  ASSERT_TRUE(ParseJsonObject(params["dravo_sdk_loginRSAJsonData"].asString(), login));
  EXPECT_EQ(login["userId"].asString(), "u1");
  EXPECT_EQ(login["accessToken"].asString(), kovex_test::kToken);
  // A KOVEX start sends user_id and the login JSON, but no user_key.
  EXPECT_FALSE(params.isMember("user_key"));
}

TEST(KovexState, TheGameParametersCarryTheOtherOperatorsGameId) {
  KovexStateWorld world;
  // op_game_id_other from the init data reaches the game as other_opgameid.
  world.config->initData = InitData::FromText(R"({"op_game_id_other": "OTHER-GAME-9"})");
  ASSERT_TRUE(world.Start());
  Json::Value params;
  ASSERT_TRUE(ParseJsonObject(world.state->BuildGameParams(), params));
  EXPECT_EQ(params["other_opgameid"], Json::Value("OTHER-GAME-9"));
  EXPECT_TRUE(params["dravo_sdk_loginRSAJsonData"].isString());
}

// Each world starts with "PREVIOUS" as its user id. A reply that is no login must leave it in
// place and write no cache file. In the "unsigned call" case only the unsigned route exists.
TEST(KovexState, RepliesThatAreNoLoginLeaveThePlayerAndTheCacheAlone) {
  struct Case {
    const char* name;
    json routes;
  } cases[] = {
      {"no JSON", KovexRoutes(json::array({{{"body", "<html>gateway</html>"}}}))},
      {"refused", KovexRoutes(json::array({{{"body", R"({"code":1002,"message":"bad"})"}}}))},
      {"a registration's code", KovexRoutes(json::array({{{"body", KovexLoginBody("u1", KovexNow(), 1001)}}}))},
      {"unsigned call", json::array({KovexUnsigned("/w_login.web")})},
  };
  for (const Case& c : cases) {
    KovexStateWorld world(c.routes);
    ASSERT_TRUE(world.Start()) << c.name;
    PageAnswers answers;
    KovexLogIn(world, answers);
    EXPECT_EQ(world.config->userId.Get(), "PREVIOUS") << c.name;
    EXPECT_FALSE(std::filesystem::exists(world.CachePath("USER_INFO_DATA"))) << c.name;
  }
}

TEST(KovexState, OnlyAnAcceptedLoginOrRegistrationWithAValidAttributionReachesTheAdService) {
  struct Case {
    const char* name;
    const char* command;
    const wchar_t* sourceType;
    json accountReply;
    std::vector<std::string> events;
  } cases[] = {
      {"a login", "onLogin", L"1", {{"body", KovexLoginBody("u1", KovexNow())}}, {"eid=login"}},
      {"a registration",
       "onRegister",
       L"1",
       {{"body", KovexLoginBody("u1", KovexNow(), 1001)}},
       {"eid=register", "eid=login"}},
      {"another source type", "onLogin", L"01", {{"body", KovexLoginBody("u1", KovexNow())}}, {}},
      {"a refused login", "onLogin", L"1", {{"body", R"({"code":1002,"message":"bad"})"}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The login and register routes both give the case's account reply, and every upload to the ad
    // service is answered with "ok".
    KovexStateWorld world(json::array({
        KovexSignedLogin(json::array({c.accountReply})),
        {{"method", "POST"}, {"path", "/w_register.web"}, {"replies", json::array({c.accountReply})}},
        {{"method", "GET"}, {"path", "/upload.php"}, {"replies", json::array({{{"body", "ok"}}})}},
    }));
    world.config->accSystemId = "acc";
    world.config->sdkFolderName = L"KovexAds";
    // The source type must match exactly: "01" is not taken as "1".
    KovexSeedAttribution(L"KovexAds", c.sourceType);
    ASSERT_TRUE(world.Start());
    PageAnswers answers;
    ASSERT_TRUE(world.state->OnJsCommand(c.command, kKovexLoginData, answers.Reply()));
    ASSERT_TRUE(answers.WaitFor(1));
    // Waits for the ad uploads, which are sent off the test thread, before counting them.
    world.ads.JoinAll();

    std::vector<std::string> queries;
    for (const kit::ServicesRequest& request : world.RequestsTo("/upload.php")) {
      EXPECT_EQ(request.method, "GET");
      queries.push_back(request.query);
    }
    std::vector<std::string> expected;
    for (const std::string& event : c.events) {
      // Every event carries the seeded ad id a7 as q and the source value s as ext. The account is
      // the acc system id and the user id joined by "_". A registration sends a register event and
      // then a login event.
      expected.push_back(event + "&q=a7&account=acc_u1&uuid=DEVICE-K&opid=3503&ext=s&device_id=DEVICE-K&game_id=78");
    }
    EXPECT_EQ(queries, expected);
  }
}

// A login two minutes old logs in again first; whatever the service says, or when it cannot be
// reached, the game starts (it checks its own login), on the UI thread and without a notice.
TEST(KovexState, AnOldLoginLogsInAgainAndTheGameStartsWhateverTheServiceSaysOnTheUiThread) {
  struct Case {
    const char* name;
    long long loginAge;
    json secondReply;
    std::size_t logins;
    const char* token;  // the one the game gets
  } cases[] = {
      {"100 s old", 100, {}, 1, kovex_test::kToken},
      {"in the future", -600, {}, 1, kovex_test::kToken},
      {"120 s old, accepted", 120, {{"body", KovexFreshLoginBody()}}, 2, kKovexFreshToken},
      {"120 s old, refused", 120, {{"body", R"({"code":1002,"message":"expired"})"}}, 2, kovex_test::kToken},
      {"120 s old, no JSON", 120, {{"body", "oops"}}, 2, kovex_test::kToken},
      {"120 s old, the service out of reach", 120, {{"action", "reset"}}, 2, kovex_test::kToken},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the first login's timestamp is moved back by loginAge. By the cases, 100 s and a time
    // 600 s ahead need no new login, while 120 s does.
    json replies = json::array({{{"body", KovexLoginBody("u1", KovexNow() - c.loginAge)}}});
    // A second reply is queued only for cases that log in again; without one, only a single login
    // answer exists.
    if (!c.secondReply.is_null()) replies.push_back(c.secondReply);
    KovexStateWorld world(KovexRoutes(replies));
    // The noting state replaces the world's own before UseBridge and Init, so the override is in
    // place for the game start.
    auto state = std::make_unique<ThreadNotingKovexState>(world.place.Parts());
    ThreadNotingKovexState& noting = *state;
    world.state = std::move(state);
    world.state->UseBridge(world.browser.bridge);
    ASSERT_TRUE(world.state->Init(nullptr, world.config));
    PageAnswers answers;
    KovexLogIn(world, answers);
    kit::LinkedDemoGame game(world.place.world, R"({"stay_open": false})");
    game.Configure(*world.config);
    EXPECT_TRUE(world.state->StartGame(game.bridge, world.config, &game.sink));
    // Pumps until the parameters have been built. The thread that built them must then be the
    // test's own thread, which is the UI thread here.
    ASSERT_TRUE(kit::PumpUntil([&] { return noting.startThread.load() != std::thread::id(); }))
        << "the game did not start";
    EXPECT_EQ(noting.startThread.load(), std::this_thread::get_id());
    EXPECT_EQ(world.RequestsTo("/w_login.web").size(), c.logins);
    // Only an accepted second login replaces the token; a refusal, a reply without JSON or a reset
    // connection keeps the first token.
    EXPECT_EQ(world.config->brandSdkToken.Get(), c.token);
    // No message box was shown in any case.
    EXPECT_TRUE(world.place.host.boxes.empty());
  }
}

// "OnLogin", with a capital O and no arguments, counts as handled but gives no answer. onMinimize
// and onPhoneLogin are not handled here.
TEST(KovexState, ThePagesCommandsByName) {
  KovexStateWorld world;
  ASSERT_TRUE(world.Start());
  struct Case {
    const char* command;
    bool handled;
    std::vector<std::string> replies;
  } cases[] = {
      {"OnLogin", true, {}},
      {"onMinimize", false, {}},
      {"onPhoneLogin", false, {}},
      {"onCaptchaValidate", true, {}},
      {"onGetAutoLoginStatus", true, {"{\"auto_login\":1,\"status\":0}"}},
      {"onLogout", true, {"{\"desc\":\"\\u6210\\u529f\",\"status\":0}\n"}},
  };
  for (const Case& c : cases) {
    PageAnswers answers;
    EXPECT_EQ(world.state->OnJsCommand(c.command, "", answers.Reply()), c.handled) << c.command;
    EXPECT_EQ(answers.texts(), c.replies) << c.command;
  }
  // A cached record and multiOpen set up what onSmallLogin answers, here status 1 with an empty
  // desc.
  KovexUserCache(world.CachePath(""), "DEVICE-K").Write("player", "pw", 1);
  PageAnswers quick;
  world.place.host.multiOpen = true;
  EXPECT_TRUE(world.state->OnJsCommand("onSmallLogin", "", quick.Reply()));
  EXPECT_EQ(quick.texts(), std::vector<std::string>{"{\"status\":1,\"data\":[],\"desc\":\"\"}"});
}

TEST(KovexState, ThePaymentPageCarriesTheLoginAndTheRoleNameEncoded) {
  KovexStateWorld world(KovexRoutes(json::array({{{"body", KovexLoginBody("u1", 1700000000)}}})));
  ASSERT_TRUE(world.Start());
  PageAnswers answers;
  KovexLogIn(world, answers);
  // The role name is encoded with %20 for a space, not "+" as in the forms. The timestamp is the
  // login reply's 1700000000.
  world.state->Pay(R"({"server_id":"s1","role_id":"r1","role_name":"A B","product_id":"p1","extra":"x"})");
  world.state->OpenUrl(R"({"url":"https://a.example/z","width":"700"})", 1);
  const auto pays = world.HostCalls("OpenPayWnd");
  ASSERT_EQ(pays.size(), 1u);
  EXPECT_EQ(pays[0]["url"], std::string("https://web.kovex.com/web/page/payment.app?userId=u1&gameCode=GAME-K1") +
                                "&serverCode=s1&roleId=r1&roleName=A%20B&accessToken=" + kovex_test::kToken +
                                "&timestamp=1700000000&productId=p1&extra=x&gameLanguage=zh_TW&roleLevel=0&from=");
  // The payment window is 1024 wide whatever the request says.
  EXPECT_EQ(pays[0]["width"], 1024);
  const auto windows = world.HostCalls("OpenWebWnd");
  ASSERT_EQ(windows.size(), 1u);
  // The web window is 1000 by 600, even though the page asked for width 700.
  EXPECT_EQ(windows[0]["width"], 1000);
  EXPECT_EQ(windows[0]["height"], 600);
}

}  // namespace
}  // namespace GAMELAUNCHER
