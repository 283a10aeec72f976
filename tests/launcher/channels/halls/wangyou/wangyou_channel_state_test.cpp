// The WangYou channel's state: what it inherits runs as the common suite; here, its login against
// the account service stand-in (signed calls, the cache written for the owner), replies that are
// no login, the token-freshness check before the game starts, and the page's commands.
#include "channels/halls/wangyou/wangyou_channel_state.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "UIlib.h"
#include "channels/halls/wangyou/wangyou_settings.h"
#include "core/base/json/json_text.h"
#include "kit/common_channel_state_suite.h"
#include "kit/linked_demo_game.h"
#include "kit/skinned_installation.h"
#include "support/crypto/md5.h"
#include "wangyou_state_world.h"

namespace kit {

// Tells the shared suite to start the WangYou state the way a login-page state is started.
template <>
struct ChannelStateStart<GAMELAUNCHER::WangYouChannelState> : LoginPageStateStart<GAMELAUNCHER::WangYouChannelState> {};

// Runs the typed suite InheritedChannelBehaviour against WangYouChannelState.
INSTANTIATE_TYPED_TEST_SUITE_P(WangYou, InheritedChannelBehaviour, GAMELAUNCHER::WangYouChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

using nlohmann::json;
using wangyou_test::kSessionKey;
using wangyou_test::kToken;
using wangyou_test::LoginReplyBody;
using wangyou_test::PageAnswers;
using wangyou_test::SignedRoute;
using wangyou_test::UnsignedAnswer;
using wangyou_test::WangYouStateWorld;

// The password is distinctive so the test can find it in the login request's body.
constexpr char kLoginData[] = R"({"username":"player","password":"PASSWORD-55e0","captcha":"","captcha_key":""})";

long long NowSeconds() { return static_cast<long long>(std::time(nullptr)); }

// Login calls are signed with the app key and verify calls with the session key. Each path also
// gets an UnsignedAnswer; a world with only that answer logs nobody in. Verify answers "{}" unless
// a case gives its own replies.
json LoginRoutes(const json& loginReplies, const json& verifyReplies = json::array({{{"body", "{}"}}})) {
  return json::array({SignedRoute("/sdk/v7/login", wangyou_test::kAppKey, loginReplies),
                      UnsignedAnswer("/sdk/v7/login"), SignedRoute("/sdk/v6/verify", kSessionKey, verifyReplies),
                      UnsignedAnswer("/sdk/v6/verify")});
}

// Returns only the permission bits; a file that cannot be stat'ed gives 0, so a missing file never
// reads as 0600.
unsigned FileMode(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 ? (status.st_mode & 0777) : 0;
}

// Logs in through the page command and waits for the page's answer.
std::string LogIn(WangYouStateWorld& world, PageAnswers& answers) {
  // The login is answered asynchronously, so this waits for the first answer and returns the last
  // text, or "" when none came.
  EXPECT_TRUE(world.state->OnJsCommand("onLogin", kLoginData, answers.Reply()));
  EXPECT_TRUE(answers.WaitFor(1));
  const auto texts = answers.texts();
  return texts.empty() ? "" : texts.back();
}

// The reply is stamped with the current time, so the login counts as fresh and no verify call is
// made.
TEST(WangYouState, ASignedLoginTakesTheSessionAndCachesItForTheOwnerOnly) {
  WangYouStateWorld world(LoginRoutes(json::array({{{"body", LoginReplyBody("u1", NowSeconds())}}})));
  ASSERT_TRUE(world.Start());
  PageAnswers answers;
  const std::string reply = LogIn(world, answers);
  EXPECT_NE(reply.find("\"uuid\":\"u1\""), std::string::npos) << reply;

  const auto logins = world.RequestsTo("/sdk/v7/login");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_NE(logins[0].body.find("PASSWORD-55e0"), std::string::npos);
  EXPECT_EQ(world.config->userId.Get(), "u1");
  EXPECT_EQ(world.config->brandSdkToken.Get(), kToken);
  EXPECT_EQ(FileMode(world.CachePath("u1/USER_INFO")), 0600u);
  EXPECT_EQ(FileMode(world.CachePath("USER_INFO_ACCOUNTDATA")), 0600u);

  Json::Value params;
  ASSERT_TRUE(ParseJsonObject(world.state->BuildGameParams(), params));
  EXPECT_EQ(params["user_id"].asString(), "u1");
  Json::Value login;
  // The login data is a JSON string nested inside the params, so it is parsed a second time.
  ASSERT_TRUE(ParseJsonObject(params["dravo_sdk_loginRSAJsonData"].asString(), login));
  EXPECT_EQ(login["account"].asString(), "u1");
  EXPECT_EQ(login["childrenAccount"].asString(), "acc-u1");
  EXPECT_EQ(login["token"].asString(), kToken);
  // The session key is not handed to the game.
  EXPECT_FALSE(params.isMember("user_key"));
}

// For each reply, the user id keeps the "PREVIOUS" value the world starts with, and the cache
// folder is never created. Records live in a folder named by the account id (as "u1/USER_INFO"
// shows), so ".." is refused.
TEST(WangYouState, RepliesThatAreNoLoginLeaveThePlayerAndTheCacheAlone) {
  struct Case {
    const char* name;
    json routes;
  } cases[] = {
      {"no JSON", LoginRoutes(json::array({{{"body", "<html>gateway</html>"}}}))},
      {"refused", LoginRoutes(json::array({{{"body", R"({"status":201,"desc":"captcha"})"}}}))},
      {"no account id", LoginRoutes(json::array({{{"body", R"({"status":0,"data":{"sessionId":"S"}})"}}}))},
      {"an account id that is no name", LoginRoutes(json::array({{{"body", LoginReplyBody("..", NowSeconds())}}}))},
      {"unsigned call", json::array({UnsignedAnswer("/sdk/v7/login")})},
  };
  for (const Case& c : cases) {
    WangYouStateWorld world(c.routes);
    ASSERT_TRUE(world.Start()) << c.name;
    PageAnswers answers;
    LogIn(world, answers);
    EXPECT_EQ(world.config->userId.Get(), "PREVIOUS") << c.name;
    EXPECT_FALSE(std::filesystem::exists(world.CachePath(""))) << c.name;
  }
}

// With u1 remembered at 5 and u2 at 4, the last account is u1 even though u2 was remembered later.
// A logout with no login deletes neither u1's record nor the list.
TEST(WangYouState, ALogoutBeforeAnyLoginKeepsTheCache) {
  WangYouStateWorld world;
  ASSERT_TRUE(world.Start());
  const PageAccountCache cache(world.CachePath(""), kWangYouCacheKey);
  cache.WriteRecord("u1", WangYouSessionRecord({"S", "K", "u1", "T", "1"}, "DEVICE-7"));
  cache.RememberAccount("u1", "n", 5);
  cache.RememberAccount("u2", "n", 4);
  PageAnswers answers;
  EXPECT_TRUE(world.state->OnJsCommand("onLogout", "", answers.Reply()));
  ASSERT_EQ(answers.texts().size(), 1u);
  EXPECT_EQ(answers.texts()[0], "{\"desc\":\"\\u6210\\u529f\",\"status\":0}\n");
  EXPECT_TRUE(std::filesystem::exists(world.CachePath("u1/USER_INFO")));
  EXPECT_EQ(cache.LastAccount(), "u1");
}

// Records the thread that builds the game's parameters, which the game start does.
class ThreadNotingWangYouState : public WangYouChannelState {
 public:
  using WangYouChannelState::WangYouChannelState;
  // Notes the calling thread and then defers to the base, so the test can see both whether and
  // where the start built the params.
  std::string BuildGameParams() override {
    startThread = std::this_thread::get_id();
    return WangYouChannelState::BuildGameParams();
  }
  // Atomic because the start may run on another thread; a default id means it has not run yet.
  std::atomic<std::thread::id> startThread{};
};

// The verification before a late start: whatever the service says, or when it cannot be reached,
// the game starts (it checks its own login), on the UI thread and without a notice.
TEST(WangYouState, AnOldLoginIsVerifiedAndTheGameStartsWhateverTheVerificationSays) {
  // loginAge is subtracted from now in the login reply. At 10 seconds no verify call is made; at
  // 600 seconds exactly one is. Only an accepted verification stores a new session, moving its
  // sequence from "1" to "2".
  struct Case {
    const char* name;
    long long loginAge;
    json verifyReplies;
    std::size_t verifications;
    const char* sequence;  // the session's count in the cache afterwards
  } cases[] = {
      {"fresh", 10, json::array({{{"body", "{}"}}}), 0, "1"},
      {"old, accepted", 600, json::array({{{"body", LoginReplyBody("u1", NowSeconds())}}}), 1, "2"},
      {"old, refused", 600, json::array({{{"body", R"({"status":5,"desc":"expired"})"}}}), 1, "1"},
      {"old, no JSON", 600, json::array({{{"body", "oops"}}}), 1, "1"},
      {"old, the service out of reach", 600, json::array({{{"action", "reset"}}}), 1, "1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WangYouStateWorld world(
        LoginRoutes(json::array({{{"body", LoginReplyBody("u1", NowSeconds() - c.loginAge)}}}), c.verifyReplies));
    // The state is built by hand instead of world.Start() so the noting subclass is used. A
    // reference is kept because ownership moves into world.state.
    auto state = std::make_unique<ThreadNotingWangYouState>(world.place.Parts());
    ThreadNotingWangYouState& noting = *state;
    world.state = std::move(state);
    world.state->UseBridge(world.browser.bridge);
    ASSERT_TRUE(world.state->Init(nullptr, world.config));
    PageAnswers answers;
    LogIn(world, answers);
    kit::LinkedDemoGame game(world.place.world, R"({"stay_open": false})");
    game.Configure(*world.config);
    EXPECT_TRUE(world.state->StartGame(game.bridge, world.config, &game.sink));
    // PumpUntil runs this thread's message loop, so a start posted back to the UI thread can run;
    // the equality below shows the start ran here.
    ASSERT_TRUE(kit::PumpUntil([&] { return noting.startThread.load() != std::thread::id(); }))
        << "the game did not start";
    EXPECT_EQ(noting.startThread.load(), std::this_thread::get_id());
    EXPECT_EQ(world.RequestsTo("/sdk/v6/verify").size(), c.verifications);
    if (c.verifications > 0) {
      // The verify call carries the session id from the login reply.
      EXPECT_NE(world.RequestsTo("/sdk/v6/verify")[0].body.find("SID-u1"), std::string::npos);
    }
    Json::Value record;
    PageAccountCache(world.CachePath(""), kWangYouCacheKey).ReadDeviceRecord("u1", "DEVICE-7", record);
    EXPECT_EQ(CachedSessionOf(record).sequence, c.sequence);
    // No case, refused or unreachable verification included, shows the player a message box.
    EXPECT_TRUE(world.place.host.boxes.empty());
  }
}

// Each command gives its handled flag and its immediate replies. onMinimize and onPhoneLogin are
// not handled, and OnLogin and onSet are handled without a reply.
TEST(WangYouState, ThePagesCommandsByName) {
  WangYouStateWorld world;
  ASSERT_TRUE(world.Start());
  struct Case {
    const char* command;
    bool handled;
    std::vector<std::string> replies;
  } cases[] = {
      {"OnLogin", true, {}},
      {"onMinimize", false, {}},
      {"onPhoneLogin", false, {}},
      {"onCheckUserIsRealName",
       true,
       {"{\"status\":0,\"data\":{\"is_real\":1,\"is_charge\":1,\"real_name\":\"\",\"id_type\":1,\"card\":\"\","
        "\"is_ad_device\":0},\"desc\":\"\\u6210\\u529f\"}"}},
      {"onGetAutoLoginStatus", true, {"{\"auto_login\":1,\"status\":0}"}},
      {"onSet", true, {}},
  };
  for (const Case& c : cases) {
    PageAnswers answers;
    EXPECT_EQ(world.state->OnJsCommand(c.command, "", answers.Reply()), c.handled) << c.command;
    EXPECT_EQ(answers.texts(), c.replies) << c.command;
  }
  PageAnswers quick;
  // With multiOpen set on the host, onSmallLogin is still handled but answers status 2.
  world.place.host.multiOpen = true;
  EXPECT_TRUE(world.state->OnJsCommand("onSmallLogin", "", quick.Reply()));
  EXPECT_EQ(quick.texts(), std::vector<std::string>{"{\"desc\":\"Parameter error.\",\"status\":2}"});
}

// Only a 0, as an integer or text, asks for a new captcha; every other "type_show", one out of any
// integer's range too, refreshes it.
TEST(WangYouState, TheCaptchaTypeChoosesShowOrRefresh) {
  // typeShow is raw JSON spliced into the data, so 0 is a number and "\"0\"" a string. 1e19,
  // 2^64-1 and one below the smallest 64-bit integer lie outside the integer types and refresh, as
  // do "00", an array and an object.
  struct Case {
    const char* typeShow;
    const char* path;
  } cases[] = {
      {"0", "/sdk/v4/showCaptcha"},
      {"\"0\"", "/sdk/v4/showCaptcha"},
      {"\"00\"", "/sdk/v4/refreshCaptcha"},
      {"1e19", "/sdk/v4/refreshCaptcha"},
      {"18446744073709551615", "/sdk/v4/refreshCaptcha"},
      {"-9223372036854775809", "/sdk/v4/refreshCaptcha"},
      {"[0]", "/sdk/v4/refreshCaptcha"},
      {"{}", "/sdk/v4/refreshCaptcha"},
  };
  for (const Case& c : cases) {
    WangYouStateWorld world(json::array({SignedRoute("/sdk/v4/showCaptcha", wangyou_test::kAppKey,
                                                     json::array({{{"body", "SHOWN"}}})),
                                         SignedRoute("/sdk/v4/refreshCaptcha", wangyou_test::kAppKey,
                                                     json::array({{{"body", "REFRESHED"}}}))}));
    ASSERT_TRUE(world.Start());
    PageAnswers answers;
    // For example, "0" gives {"captcha_key":"K1","type_show":0}.
    const std::string data = std::string(R"({"captcha_key":"K1","type_show":)") + c.typeShow + "}";
    EXPECT_TRUE(world.state->OnJsCommand("onShowCaptcha", data, answers.Reply())) << c.typeShow;
    EXPECT_TRUE(answers.WaitFor(1)) << c.typeShow;
    EXPECT_EQ(world.RequestsTo(c.path).size(), 1u) << c.typeShow;
  }
}

// "onSet" opens the settings window over the login page, once; entering the game closes it, and the
// next "onSet" opens a new one.
TEST(WangYouState, TheSettingsWindowOpensOverTheLoginPageAndClosesWhenThePlayerEntersTheGame) {
  kit::SkinnedInstallation skins;
  WangYouStateWorld world;
  ASSERT_TRUE(world.Start());
  auto settingsWindows = [] { return DuiLib::Inspect::WindowsOfClass(L"WangYouWindowSet"); };
  // The second onSet while a window is open opens no other, and the one window is owned by the
  // login page's host window.
  EXPECT_TRUE(world.state->OnJsCommand("onSet", "", PageReply()));
  EXPECT_TRUE(world.state->OnJsCommand("onSet", "", PageReply()));
  const std::vector<HWND> opened = settingsWindows();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(GetWindow(opened[0], GW_OWNER), world.browser.host.GetWnd()) << "not over the login page";

  // The window closes asynchronously, so the test pumps until it is gone. The main window is
  // created once, and a later onSet opens a new settings window.
  EXPECT_TRUE(world.state->OnJsCommand("onIntoGame", "", PageReply()));
  EXPECT_TRUE(kit::PumpUntil([&] { return settingsWindows().empty(); }));
  EXPECT_EQ(world.place.host.Count("CreateMainWnd"), 1);
  EXPECT_TRUE(world.state->OnJsCommand("onSet", "", PageReply()));
  EXPECT_EQ(settingsWindows().size(), 1u);
}

// A 2000x150 request opens at 800x600, 1920x1080 is kept, and OpenUrl's width 700 opens at 1000.
TEST(WangYouState, PageWindowsAndThePaymentOpenInTheBrowserHost) {
  WangYouStateWorld world(LoginRoutes(json::array({{{"body", LoginReplyBody("u1", NowSeconds())}}})));
  ASSERT_TRUE(world.Start());
  PageAnswers answers;
  LogIn(world, answers);
  world.state->OnJsCommand("onOpenNewWeb", R"({"url":"https://a.example/x","width":"2000","height":"150"})",
                           PageReply());
  world.state->OnJsCommand("onOpenNewWeb", R"({"url":"https://a.example/y","width":"1920","height":"1080"})",
                           PageReply());
  world.state->OpenUrl(R"({"url":"https://a.example/z","width":"700"})", 1);
  const auto windows = world.HostCalls("OpenWebWnd");
  ASSERT_EQ(windows.size(), 3u);
  EXPECT_EQ(windows[0]["width"], 800);
  EXPECT_EQ(windows[0]["height"], 600);
  EXPECT_EQ(windows[1]["width"], 1920);
  EXPECT_EQ(windows[1]["height"], 1080);
  EXPECT_EQ(windows[2]["width"], 1000);

  // The pay URL starts with app_id, sequence and sessionId, followed by ticket, the MD5 of that
  // head plus the session key, and then the game and order fields. role_name stays unescaped. A
  // pay with data that is no JSON still opens a window, and its sequence is 2, so each pay
  // advances the sequence.
  world.state->Pay(R"({"product_id":"p1","role_name":"A & B","server_id":"s1"})");
  world.state->Pay("no json");
  const auto pays = world.HostCalls("OpenPayWnd");
  ASSERT_EQ(pays.size(), 2u);
  const std::string first = pays[0]["url"];
  const std::string head = "app_id=APP-1&sequence=1&sessionId=SID-u1";
  char ticket[33] = {};
  Md5StringHex((head + kSessionKey).c_str(), ticket);
  EXPECT_NE(first.find("?" + head + "&ticket=" + ticket + "&game_id=77&product_id=p1&op_id=3501&server_id=s1"),
            std::string::npos)
      << first;
  EXPECT_NE(first.find("&role_name=A & B&extra=&is_sdk=1"), std::string::npos) << first;
  EXPECT_NE(std::string(pays[1]["url"]).find("sequence=2"), std::string::npos);
  EXPECT_EQ(pays[0]["width"], 1024);
}

}  // namespace
}  // namespace GAMELAUNCHER
