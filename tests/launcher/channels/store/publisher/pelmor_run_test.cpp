// dvLauncher for the publisher channel (3861) as a real process, signing in through the SDK: a
// scripted person clicks the sign-in button; the SDK opens its page in the browser stand-in, which
// follows the page's redirect to the SDK's URL scheme; the shell starts a second dvLauncher with
// the link, which hands it to the first and ends with 149; the first exchanges the code, and the
// window shows the player. The start-game click logs into the game, whose account id and token
// reach the game; the game's payment opens the SDK's payment page, whose return link reaches the SDK
// through the hidden launcher window; the game's exit (409) shuts the SDK down and ends the run with 0.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "kit/channel_run.h"
#include "kit/hmac_hex.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "windows.h"

namespace {

using nlohmann::json;

constexpr char kPelMorAppKey[] = "appkey-3861-5e7d9c1b3a";
constexpr char kPelMorCodeKey[] = "codekey-3861-8f6e4d2c0b";
constexpr char kPelMorToken[] = "token-3861-a1b2c3d4e5f6";
constexpr char kPelMorGameToken[] = "gametoken-3861-0f9e8d7c6b";
constexpr char kPelMorDevKey[] = "devkey3861Pq3Rs5Tu7Vw9X";

// The player's data, as the identity service answers it.
json UserReply(const std::string& name, const std::string& email) {
  return {{"body", json{{"user_id", 1001}, {"username", name}, {"email", email}}.dump()}};
}

// The game account, as the game service answers it, delayMs late.
json GameAccountReply(int delayMs = 0) {
  return {{"delayMs", delayMs},
          {"body", json{{"data", {{"account", {{"account_id", 77}}}}}, {"access_token", kPelMorGameToken}}.dump()}};
}

// The publisher's identity, game and payment services: the page sends the browser back to the
// return address with a code bound to the nonce it was given; the exchange takes only that pair.
// By default Ann signs in and the game login answers late, so that a second click meets it still
// running.
json PelMorRoutes(const json& userReplies = json::array({UserReply("Ann", "ann@example.com")}),
                  const json& gameReplies = json::array({GameAccountReply(1500)})) {
  return json::array({
      {{"method", "GET"},
       {"path", "/login"},
       {"replies",
        {{{"status", 302},
          {"fromQuery", true},
          {"codeKey", kPelMorCodeKey},
          {"headers", {{"Location", "{{query.reditectTo}}&code={{code}}"}}}}}}},
      {{"method", "POST"},
       {"path", "/api/oauth2/token"},
       {"codeCheck", {{"key", kPelMorCodeKey}}},
       {"replies",
        {{{"headers", {{"Content-Type", "application/json"}}}, {"body", json{{"access_token", kPelMorToken}}.dump()}}}}},
      {{"method", "GET"}, {"path", "/api/oauth2/user-info"}, {"replies", userReplies}},
      {{"method", "POST"}, {"prefix", "/api/v1/apps/"}, {"replies", gameReplies}},
      {{"method", "GET"}, {"path", "/pay"}, {"replies", {{{"body", "<html>pay</html>"}}}}},
  });
}

// A run of the channel whose game sends the commands; the SDK's configuration beside dvLauncher
// points at the services, its log in the world; the browser stand-in is the shell's web handler.
struct PelMorRun {
  explicit PelMorRun(const json& commands, const json& routes = PelMorRoutes())
      : run(kit::ChannelRunSetup{"3861", json{{"op_app_key", kPelMorAppKey}},
                                 json{{"commands", commands}, {"stay_open", true}, {"on_close", {{{"cmd", 409}}}}},
                                 true, routes}) {
    kit::TempWorld& world = run.installation.world;
    const std::string services = run.installation.services().url();
    sdkLog = world.Path("sdk.log");
    world.WriteFile("game/app/service/pelmor-service.json",
                    json{{"id_base_url", services},
                         {"id_app_key", kPelMorAppKey},
                         {"game_base_url", services + "/"},
                         {"web_auth_url", services + "/login"},
                         {"web_payment_url", services + "/pay"},
                         {"appsflyer_dev_key", kPelMorDevKey},
                         {"appsflyer_app_id", "id3861"},
                         {"logging", {{"file_path", sdkLog}, {"async", false}}}}
                        .dump());
    // Tracking posts go to the services too (unrouted), never to the real service.
    world.SetEnv("PLSDK_TRACKING_EVENTS_URL", services);
    browserRecord = world.Path("browser.record");
    world.SetEnv("DV_BROWSER_RECORD", browserRecord);
    world.SetEnv("DV_WIN32_URL_HANDLER", DV_WEB_BROWSER_PROGRAM);
    scriptLog = world.Path("script.log");
    world.SetEnv("DV_DUILIB_SCRIPT_LOG", scriptLog);
  }

  void Script(const std::string& steps) {
    run.installation.world.SetEnv("DV_DUILIB_SCRIPT",
                                  run.installation.world.WriteFile("script.xml", "<Script>" + steps + "</Script>"));
  }
  // prefix: every path that begins with path.
  std::vector<kit::ServicesRequest> RequestsTo(const std::string& path, bool prefix = false) const {
    std::vector<kit::ServicesRequest> found;
    for (const kit::ServicesRequest& request : run.installation.services().requests()) {
      if (prefix ? request.path.rfind(path, 0) == 0 : request.path == path) found.push_back(request);
    }
    return found;
  }
  // The codes the page issued, one a sign-in, which the logs must not show either.
  std::vector<std::string> IssuedCodes() const {
    std::vector<std::string> codes;
    for (const kit::ServicesRequest& page : RequestsTo("/login")) {
      std::smatch nonce;
      if (std::regex_search(page.query, nonce, std::regex("(?:^|&)nonce=([0-9a-f]{32})"))) {
        codes.push_back(kit::SignInCodeFor(kPelMorCodeKey, nonce[1].str()));
      }
    }
    return codes;
  }
  std::vector<std::string> Secrets() const {
    std::vector<std::string> secrets = {kPelMorAppKey, kPelMorToken, kPelMorGameToken, kPelMorDevKey};
    for (const std::string& code : IssuedCodes()) secrets.push_back(code);
    return secrets;
  }
  bool ScriptDone() const {
    const std::vector<std::string> lines = kit::WholeLines(scriptLog);
    return std::find(lines.begin(), lines.end(), "[script] script done") != lines.end();
  }

  kit::ChannelRun run;
  std::string sdkLog;
  std::string browserRecord;
  std::string scriptLog;
};

constexpr char kSignInSteps[] = R"(
  <Wait window="PelMorStartLoginClass" control="loginbtn" text="Pelmor login"/>
  <Click window="PelMorStartLoginClass" control="loginbtn"/>
  <Wait window="PelMorStartLoginClass" control="usernamelabel" text="User Name: Ann" timeout="60000"/>
  <Wait window="PelMorStartLoginClass" control="useremaillabel" text="User Email: ann@example.com"/>)";

TEST(PelMorRun, SignInThroughTheBrowserAndASecondLaunchThenTheGameAndItsPayment) {
  const json pay = {{"cmd", 264}, {"params", json{{"server_id", "s1"}, {"role_id", "hero 1"}}.dump()}};
  PelMorRun world(json::array({pay}));
  // An impatient player clicks "start game" twice: one game login.
  world.Script(std::string(kSignInSteps) + R"(
    <Click window="PelMorStartLoginClass" control="startgamebtn"/>
    <Click window="PelMorStartLoginClass" control="startgamebtn"/>)");

  kit::ChildProcess launcher = world.run.StartLauncher();
  HWND game = nullptr;
  ASSERT_TRUE(kit::WaitUntil([&] { return (game = FindWindowW(L"DvDemoGameWindow", nullptr)) != nullptr; },
                             std::chrono::seconds(90)))
      << kit::ReadFile(world.scriptLog);
  EXPECT_TRUE(world.ScriptDone()) << kit::ReadFile(world.scriptLog);
  const json params = world.run.ReceivedParams();
  ASSERT_TRUE(params.is_object()) << "the game did not start";
  EXPECT_EQ(params.value("user_id", ""), "77");
  EXPECT_EQ(params.value("user_key", ""), kPelMorGameToken);
  EXPECT_EQ(params.value("bind_flag", ""), "-1");
  // The second launch the browser started forwarded the return link: only this process held the
  // nonce the exchange was checked against.
  EXPECT_EQ(world.RequestsTo("/api/oauth2/token").size(), 1u);
  EXPECT_TRUE(world.run.installation.LogContains("Login Success: 1001"));
  EXPECT_TRUE(world.run.installation.LogContains("LoginGame Success: 77"));
  EXPECT_EQ(world.RequestsTo("/api/v1/apps/", true).size(), 1u);

  // The payment page opens in the browser.
  ASSERT_TRUE(kit::WaitUntil([&] { return !world.RequestsTo("/pay").empty(); }, std::chrono::seconds(30)));
  EXPECT_NE(world.RequestsTo("/pay")[0].query.find("server_id=s1&character_id=hero%201"), std::string::npos);
  // Its return while the game runs: the second launch hands it over and ends with 149; the hidden
  // launcher window gives it to the SDK.
  EXPECT_EQ(world.run.RunLauncher({"com.pelmor.launcher://payment?type=payment&status=done"}), 149);
  EXPECT_TRUE(kit::WaitUntil(
      [&] { return world.run.installation.LogContains("Handling URL callback: com.pelmor.launcher://payment"); }));

  PostMessageW(game, WM_CLOSE, 0, 0);
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);
  EXPECT_TRUE(world.run.installation.LogContains("[PLSDK] [PLSDKSdkManager] Shutting down PLSDK..."));
  ASSERT_EQ(world.IssuedCodes().size(), 1u);
  EXPECT_EQ(world.run.SecretsInLogs(world.Secrets(), {world.sdkLog, world.scriptLog}), std::vector<std::string>());
}

// The player signs in, then closes the window instead of starting the game: start-up fails with
// 151, and the SDK, whose sign-in threads ran, is shut down before the process ends.
TEST(PelMorRun, AClosedSignInWindowEndsTheRunAndShutsTheSdkDown) {
  PelMorRun world(json::array({{{"cmd", 409}}}));
  world.Script(std::string(kSignInSteps) + R"(
    <Click window="PelMorStartLoginClass" control="closebtn"/>)");

  EXPECT_EQ(world.run.RunLauncher({}, std::chrono::seconds(120)), 151) << kit::ReadFile(world.scriptLog);
  EXPECT_TRUE(world.ScriptDone()) << kit::ReadFile(world.scriptLog);
  EXPECT_FALSE(world.run.ReceivedParams().is_object()) << "the game must not start";
  EXPECT_TRUE(world.run.installation.LogContains("handle args failed"));
  EXPECT_TRUE(world.run.installation.LogContains("[PLSDK] [PLSDKSdkManager] Shutting down PLSDK..."));
  EXPECT_TRUE(world.RequestsTo("/api/v1/apps/", true).empty());
  EXPECT_EQ(world.run.SecretsInLogs(world.Secrets(), {world.sdkLog, world.scriptLog}),
            std::vector<std::string>());
}

// The player starts the game, logs out before its answer and signs in again as Bob. The game
// service holds the first game login until the second sign-in's page was asked for, and then
// refuses it: that late failure is the first sign-in's, so it is logged and dropped; the window
// stays, shows Bob, and his own game login starts the game.
TEST(PelMorRun, AnEarlierSignInsLateGameLoginFailureNeverReachesTheNextSignIn) {
  const json heldRefusal = {{"heldUntil", {{"path", "/login"}, {"requests", 2}}}, {"status", 503}, {"body", "busy"}};
  PelMorRun world(json::array(), PelMorRoutes(json::array({UserReply("Ann", "ann@example.com"),
                                                           UserReply("Bob", "bob@example.com")}),
                                              json::array({heldRefusal, GameAccountReply()})));
  world.Script(std::string(kSignInSteps) + R"(
    <Click window="PelMorStartLoginClass" control="startgamebtn"/>
    <Click window="PelMorStartLoginClass" control="logoutbtn"/>
    <Wait window="PelMorStartLoginClass" control="loginbtn" text="Pelmor login"/>
    <Click window="PelMorStartLoginClass" control="loginbtn"/>
    <Wait window="PelMorStartLoginClass" control="usernamelabel" text="User Name: Bob" timeout="60000"/>
    <Wait window="PelMorStartLoginClass" control="useremaillabel" text="User Email: bob@example.com"/>
    <Click window="PelMorStartLoginClass" control="startgamebtn"/>)");

  kit::ChildProcess launcher = world.run.StartLauncher();
  HWND game = nullptr;
  ASSERT_TRUE(kit::WaitUntil(
      [&] { return (game = FindWindowW(L"DvDemoGameWindow", nullptr)) != nullptr || !launcher.running(); },
      std::chrono::seconds(90)));
  ASSERT_NE(game, nullptr) << "the launcher ended with " << launcher.Wait().value_or(-1) << " before the game\n"
                           << kit::ReadFile(world.scriptLog);
  EXPECT_TRUE(world.ScriptDone()) << kit::ReadFile(world.scriptLog);
  EXPECT_EQ(world.RequestsTo("/login").size(), 2u);
  EXPECT_EQ(world.RequestsTo("/api/v1/apps/", true).size(), 2u);
  const json params = world.run.ReceivedParams();
  ASSERT_TRUE(params.is_object()) << "the game did not start";
  EXPECT_EQ(params.value("user_id", ""), "77");
  EXPECT_EQ(params.value("user_key", ""), kPelMorGameToken);
  // The refusal came while the SDK ran, so it is in the log as dropped.
  EXPECT_TRUE(kit::WaitUntil(
      [&] { return world.run.installation.LogContains("An earlier sign-in's answer, dropped: LoginGame Failed"); }));

  PostMessageW(game, WM_CLOSE, 0, 0);
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);
  ASSERT_EQ(world.IssuedCodes().size(), 2u);
  EXPECT_EQ(world.run.SecretsInLogs(world.Secrets(), {world.sdkLog, world.scriptLog}), std::vector<std::string>());
}

// The test's request once it has seen the player log out, which the game service's held reply waits for.
constexpr char kLoggedOut[] = "/logged-out";

// A run where the player starts the game and logs out before its answer, which the game service
// holds until the test has seen the logout: the answer, heldReply, is logged as dropped; the window
// stays on the sign-in page until the player closes it, and no game starts.
void LogOutBeforeTheGameLoginAnswers(const json& heldReply, const std::string& dropped) {
  PelMorRun world(json::array(),
                  PelMorRoutes(json::array({UserReply("Ann", "ann@example.com")}), json::array({heldReply})));
  const kit::TempWorld& files = world.run.installation.world;
  // The person logs out only once the game login was asked, and looks again once it was answered.
  world.Script(std::string(kSignInSteps) + R"(
    <Click window="PelMorStartLoginClass" control="startgamebtn"/>
    <Wait file=")" + files.Path("game-login-asked") + R"("/>
    <Click window="PelMorStartLoginClass" control="logoutbtn"/>
    <Wait window="PelMorStartLoginClass" control="loginbtn" text="Pelmor login"/>
    <Wait file=")" + files.Path("game-login-answered") + R"(" timeout="120000"/>
    <Wait window="PelMorStartLoginClass" control="loginbtn" text="Pelmor login"/>
    <Click window="PelMorStartLoginClass" control="closebtn"/>)");

  kit::ChildProcess launcher = world.run.StartLauncher();
  ASSERT_TRUE(kit::WaitUntil([&] { return !world.RequestsTo("/api/v1/apps/", true).empty() || !launcher.running(); },
                             std::chrono::seconds(90)));
  ASSERT_EQ(world.RequestsTo("/api/v1/apps/", true).size(), 1u) << kit::ReadFile(world.scriptLog);
  files.WriteFile("game-login-asked", "");
  ASSERT_TRUE(kit::WaitUntil(
      [&] {
        return world.run.installation.LogContains("[PLSDK] [PLSDKSdkManager] Logged out successfully") ||
               !launcher.running();
      },
      std::chrono::seconds(60)))
      << kit::ReadFile(world.scriptLog);
  ASSERT_TRUE(httplib::Client(world.run.installation.services().url()).Get(kLoggedOut));

  // An answer handed to the window would start the game or end the launcher: the wait ends then too.
  kit::WaitUntil(
      [&] {
        return world.run.installation.LogContains(dropped) || !launcher.running() ||
               world.run.ReceivedParams().is_object();
      },
      std::chrono::seconds(60));
  ASSERT_TRUE(world.run.installation.LogContains(dropped)) << "game started: " << world.run.ReceivedParams().is_object()
                                                           << ", launcher ended: " << !launcher.running() << "\n"
                                                           << kit::ReadFile(world.scriptLog);
  files.WriteFile("game-login-answered", "");
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(120)), 151) << kit::ReadFile(world.scriptLog);
  EXPECT_TRUE(world.ScriptDone()) << kit::ReadFile(world.scriptLog);
  EXPECT_FALSE(world.run.ReceivedParams().is_object()) << "the game must not start";
  EXPECT_EQ(world.RequestsTo("/api/v1/apps/", true).size(), 1u);
  EXPECT_EQ(world.run.SecretsInLogs(world.Secrets(), {world.sdkLog, world.scriptLog}), std::vector<std::string>());
}

TEST(PelMorRun, AGameLoginAnsweredAfterTheLogoutNeitherStartsTheGameNorClosesTheWindow) {
  const json held = {{"path", kLoggedOut}};
  json heldAccount = GameAccountReply();
  heldAccount["heldUntil"] = held;
  const struct {
    const char* name;
    json heldReply;
    std::string dropped;
  } cases[] = {
      {"the account", heldAccount, "An earlier sign-in's answer, dropped: LoginGame Success: 77"},
      {"a refusal",
       {{"heldUntil", held}, {"status", 503}, {"body", "busy"}},
       "An earlier sign-in's answer, dropped: LoginGame Failed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    LogOutBeforeTheGameLoginAnswers(c.heldReply, c.dropped);
  }
}

}  // namespace
