// Whole runs of channel 2942. The build's dvLauncher has no Steam client: the start-up fails with
// the initialisation box and 151. With a Steam client's values (the same process entry, its parts
// filled from steam_client.json) the game runs at once; its "Steam_LoginBind" asks the account-union
// service (HTTPS, the test authority) for the user's type and opens the binding window over the
// disabled game, where a scripted person logs in; the game gets the outcome as one line and the
// countdown closes the window.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "channels/store/steam/steam_channel_state.h"
#include "kit/channel_run.h"
#include "kit/hall_stand_ins.h"
#include "kit/test_certificate.h"
#include "kit/wait.h"
#include "support/system/device_id.h"
#include "support/text/base64_codecs.h"
#include "windows.h"

namespace {

using Json = nlohmann::json;

constexpr char kSteamRunTicket[] = "140000006b3e9a77c1d2f0aa";
constexpr char kSteamRunUser[] = "76561197960287930";
constexpr char kSteamRunAccount[] = "player.one@mail.example";
constexpr char kSteamRunPassword[] = "hunter-2042";
constexpr wchar_t kBindWndClass[] = L"AccountBindVTVClass";
constexpr wchar_t kDemoGameClass[] = L"DvDemoGameWindow";

std::string EsdkTicket() { return GAMELAUNCHER::Base64EncodeString(R"({"esdk_user_id":"esdk-2942"})", false); }

Json UnionRoute(const std::string& path, Json replies) {
  return {{"method", "POST"}, {"path", path}, {"replies", std::move(replies)}};
}

// The installation with the Steam client's launcher, the game installed, and the account-union
// service over HTTPS, trusted through config.ini.
class SteamClientRun {
 public:
  // onClose: what the game sends as its window closes.
  SteamClientRun(const Json& gameCommands, const Json& bindReplies, const std::string& uiScript,
                 const Json& onClose = Json::array({{{"cmd", 409}}}))
      : run(Setup()), certificate(authority) {
    kit::TempWorld& world = run.installation.world;
    std::filesystem::create_directories(world.Path("union"));
    union_ = std::make_unique<kit::ServicesProcess>(
        world.Path("union"),
        Json{{"routes", Json::array({UnionRoute("/steam/user-auth/usertypes", {{{"body", R"({"code":141243})"}}}),
                                     UnionRoute("/steam/user-auth/bind", bindReplies)})}}
            .dump(),
        certificate);
    world.WriteFile("game/app/certs/union_ca.pem", authority.pem());
    world.WriteFile("game/app/config.ini", "[General]\nca_bundle=certs/union_ca.pem\n");
    world.WriteFile("game/app/steam_client.json", Json{{"app_id", 480},
                                                       {"logged_on", true},
                                                       {"ticket", kSteamRunTicket},
                                                       {"user_id", kSteamRunUser},
                                                       {"language", "english"},
                                                       {"union_origin", union_->url()}}
                                                      .dump());
    run.InstallGame({{"title", "Steam game"},
                     {"events_file", "events.txt"},
                     {"stay_open", true},
                     {"commands", gameCommands},
                     {"on_close", onClose}});
    scriptLog = world.Path("script.log");
    world.SetEnv("DV_DUILIB_SCRIPT", world.WriteFile("script.xml", uiScript));
    world.SetEnv("DV_DUILIB_SCRIPT_LOG", scriptLog);
  }

  std::vector<kit::ServicesRequest> UnionRequests(const std::string& path) const {
    std::vector<kit::ServicesRequest> found;
    for (const kit::ServicesRequest& request : union_->requests()) {
      if (request.path == path) found.push_back(request);
    }
    return found;
  }
  std::string Events() const { return kit::ReadFile(run.GameFolder() + "events.txt"); }
  std::vector<std::string> Secrets() const {
    return {kSteamRunTicket, kSteamRunPassword, GAMELAUNCHER::Md5Hex(kSteamRunPassword), EsdkTicket()};
  }

  kit::ChannelRun run;
  std::string scriptLog;

 private:
  static kit::ChannelRunSetup Setup() {
    kit::ChannelRunSetup setup;
    setup.opId = GAMELAUNCHER::kSteamChannelId;
    setup.initFields = {{"op_app_id", "480"}, {"game_officialweb", "https://www.example/help"}};
    setup.launcherProgram = DV_STEAM_CLIENT_LAUNCHER;
    return setup;
  }

  kit::TestCertificateAuthority authority;
  kit::TestCertificate certificate;
  std::unique_ptr<kit::ServicesProcess> union_;
};

Json LoginBindCommand(int delayMs) {
  return {{"cmd", 272}, {"action", "Steam_LoginBind"}, {"params", "{}"}, {"delay_ms", delayMs}};
}

std::string BindScript(const std::string& steps) {
  return std::string("<Script>\n") + R"(<Wait window="AccountBindVTVClass" control="edit_account" timeout="60000"/>
<Type window="AccountBindVTVClass" control="edit_account" text=")" +
         kSteamRunAccount + R"("/>
<Type window="AccountBindVTVClass" control="edit_password" text=")" +
         kSteamRunPassword + R"("/>
<Click window="AccountBindVTVClass" control="btn_userlogin"/>
)" + steps + "</Script>";
}

HWND GameWindow() { return FindWindowW(kDemoGameClass, nullptr); }

// Any op_app_id std::stoi reads is a number ("-7", "7abc"), and no client runs for it: the start
// fails with nothing of the channel's in the log. Only a text it cannot read is logged.
TEST(SteamRun, WithoutASteamClientTheStartFailsWith151) {
  struct AppIdCase {
    const char* name;
    const char* opAppId;
    bool logged;
  } cases[] = {
      {"the game's app id", "480", false},
      {"a negative number", "-7", false},
      {"a number and a tail", " 7abc", false},
      {"no number at all", "steam", true},
  };
  for (const AppIdCase& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ChannelRun run(kit::ChannelRunSetup{GAMELAUNCHER::kSteamChannelId, {{"op_app_id", c.opAppId}}});
    const std::string errors = run.installation.world.Path("errors.txt");

    EXPECT_EQ(run.installation.RunKeepingErrors(errors), 151);

    EXPECT_NE(kit::ReadFile(errors).find("Program initialization failed"), std::string::npos) << kit::ReadFile(errors);
    EXPECT_EQ(run.installation.LogContains("[steam] op_app_id is no app id."), c.logged);
    if (!c.logged) {
      EXPECT_FALSE(run.installation.LogContains("[steam]"));
    }
    EXPECT_FALSE(run.ReceivedParams().is_object()) << "a game started without a Steam client";
  }
}

TEST(SteamRun, TheGamesBindingRunsInTheWindowOverTheDisabledGameAndItsResultReachesTheGame) {
  // The first bind post reaches the service, which hangs up: it is not sent again by itself.
  SteamClientRun steam(Json::array({LoginBindCommand(1500)}),
                       {{{"action", "close"}}, {{"body", R"({"code":0,"data":{"esdk_ticket":")" + EsdkTicket() + "\"}}"}}},
                       BindScript(R"steps(<Wait window="AccountBindVTVClass" control="label_errormsg" text="request error!"/>
<Click window="AccountBindVTVClass" control="btn_userlogin"/>
<Wait window="AccountBindVTVClass" control="btn_closewnd" text="Close (2s)"/>
)steps"));
  kit::ChildProcess launcher = steam.run.StartLauncher();

  HWND bindWnd = nullptr;
  ASSERT_TRUE(kit::WaitUntil([&] { return (bindWnd = FindWindowW(kBindWndClass, nullptr)) != nullptr; },
                             std::chrono::seconds(60)))
      << kit::ReadFile(steam.scriptLog);
  HWND game = GameWindow();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(GetWindow(bindWnd, GW_OWNER), game);
  EXPECT_TRUE(kit::WaitUntil([&] { return IsWindowEnabled(game) == FALSE; })) << "the game takes input under the binding window";

  ASSERT_TRUE(kit::WaitUntil([&] { return !steam.Events().empty(); }, std::chrono::seconds(60)))
      << kit::ReadFile(steam.scriptLog);
  EXPECT_TRUE(kit::WaitUntil([&] { return FindWindowW(kBindWndClass, nullptr) == nullptr; }, std::chrono::seconds(30)))
      << "the countdown left the window open";
  EXPECT_TRUE(kit::WaitUntil([&] { return IsWindowEnabled(game) != FALSE; }));
  PostMessageW(game, WM_CLOSE, 0, 0);
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);

  EXPECT_NE(kit::ReadFile(steam.scriptLog).find("script done"), std::string::npos)
      << "the player never saw the first post fail: " << kit::ReadFile(steam.scriptLog);
  const std::string events = steam.Events();
  ASSERT_EQ(events.find('\n'), events.size() - 1) << "one line: " << events;
  const Json result = Json::parse(events, nullptr, false);
  EXPECT_EQ(result["steam_callback"], "Steam_LoginBind");
  EXPECT_EQ(result["code"], 0);
  EXPECT_EQ(result["data"], "esdk-2942");

  const std::string prefix = std::string("game_id=408&op_id=2942&ticket=") + kSteamRunTicket;
  const std::vector<kit::ServicesRequest> types = steam.UnionRequests("/steam/user-auth/usertypes");
  ASSERT_EQ(types.size(), 1u);
  EXPECT_EQ(types[0].body, prefix);
  const std::vector<kit::ServicesRequest> binds = steam.UnionRequests("/steam/user-auth/bind");
  ASSERT_EQ(binds.size(), 2u) << "each click sends once";
  EXPECT_EQ(binds[1].body, prefix + "&is_login=1&user=" + kSteamRunAccount +
                               "&password=" + GAMELAUNCHER::Md5Hex(kSteamRunPassword));
  const Json params = steam.run.ReceivedParams();
  EXPECT_EQ(params["user_key"], kSteamRunTicket);
  EXPECT_EQ(params["user_id"], kSteamRunUser);
  EXPECT_EQ(params["steam_lang"], "en");
  EXPECT_EQ(steam.run.SecretsInLogs(steam.Secrets(), {steam.scriptLog}), std::vector<std::string>());
}

TEST(SteamRun, ASecondBindingWhileOneRunsIsRefusedAndAResultAfterTheWindowClosedIsDropped) {
  SteamClientRun steam(Json::array({LoginBindCommand(1500), LoginBindCommand(0)}),
                       {{{"delayMs", 2000}, {"body", R"({"code":0,"data":{"esdk_ticket":")" + EsdkTicket() + "\"}}"}}},
                       BindScript(R"(<Click window="AccountBindVTVClass" control="btn_closewnd"/>
)"));
  kit::ChildProcess launcher = steam.run.StartLauncher();

  ASSERT_TRUE(kit::WaitUntil([&] { return steam.run.installation.LogContains("dropped"); }, std::chrono::seconds(60)))
      << kit::ReadFile(steam.scriptLog) << [&] {
           std::string all;
           for (const std::string& line : steam.run.installation.LogLines()) all += line + "\n";
           return all;
         }();
  EXPECT_TRUE(steam.run.installation.LogContains("[AccountBind] a binding runs already: refused."));
  ASSERT_TRUE(kit::WaitUntil([] { return GameWindow() != nullptr && IsWindowEnabled(GameWindow()); }));
  PostMessageW(GameWindow(), WM_CLOSE, 0, 0);
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);

  EXPECT_EQ(steam.UnionRequests("/steam/user-auth/usertypes").size(), 1u);
  EXPECT_EQ(steam.UnionRequests("/steam/user-auth/bind").size(), 1u);
  EXPECT_EQ(steam.Events(), "") << "the game heard of a binding the player had closed";
  EXPECT_EQ(steam.run.SecretsInLogs(steam.Secrets(), {steam.scriptLog}), std::vector<std::string>());
}

// The player closes the binding window while its bind post stalls, and the game asks for a binding
// again as it closes: the new request replaces the stalled one without waiting for it, so the
// game's close that follows is handled at once and the launcher ends with 0.
TEST(SteamRun, ABindingAskedWhileABindPostStallsDoesNotHoldUpTheGamesClose) {
  SteamClientRun steam(Json::array({LoginBindCommand(1500)}), {{{"action", "stall"}}},
                       BindScript(R"(<Click window="AccountBindVTVClass" control="btn_closewnd"/>
)"),
                       Json::array({LoginBindCommand(0), {{"cmd", 409}}}));
  kit::ChildProcess launcher = steam.run.StartLauncher();

  ASSERT_TRUE(kit::WaitUntil([&] { return steam.UnionRequests("/steam/user-auth/bind").size() == 1; },
                             std::chrono::seconds(60)))
      << kit::ReadFile(steam.scriptLog);
  ASSERT_TRUE(kit::WaitUntil([] { return FindWindowW(kBindWndClass, nullptr) == nullptr; }));
  ASSERT_TRUE(kit::WaitUntil([] { return GameWindow() != nullptr && IsWindowEnabled(GameWindow()); }));
  PostMessageW(GameWindow(), WM_CLOSE, 0, 0);
  // Well below the stalled post's 60 s: the game's close does not wait for it.
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(30)), 0);

  EXPECT_EQ(steam.Events(), "") << "the game heard of a binding the player had closed";
  EXPECT_EQ(steam.run.SecretsInLogs(steam.Secrets(), {steam.scriptLog}), std::vector<std::string>());
}

}  // namespace
