// Whole runs of channels 3282 and 3283: the real dvLauncher beside the MG SDK stand-in, the
// services (version, package, reports) and the demo game. 3282: the SDK starts, the desktop
// shortcut is placed once, the game is installed and started, and its MG sign-in keeps the game
// locked behind the 1 x 1 top window until the SDK answers; the game's end shows the exit advert.
// 3283: an SDK that never answers fails the start-up with 102 (151 for the run); an only-Microsoft
// payment from an elevated token shows the box instead of the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kit/channel_run.h"
#include "kit/hall_stand_ins.h"
#include "kit/wait.h"
#include "windows.h"

namespace {

using Json = nlohmann::json;

constexpr char kMgGameName[] = "MgDemoGame";
constexpr char kMgExitAdvert[] = "advert-8k2";
constexpr char kMgLoginAnswer[] = R"({"uid":"mg-77","session":"sess-5f1c9a"})";
constexpr char kMgSession[] = "sess-5f1c9a";

kit::ChannelRunSetup MgSetup(const std::string& opId, Json commands) {
  kit::ChannelRunSetup setup;
  setup.opId = opId;
  setup.initFields = {{"op_app_id", "mg-app-1"}, {"op_game_name", kMgGameName}, {"mg_exit_advertise", kMgExitAdvert}};
  setup.gameScript = {{"title", "MG game"}, {"events_file", "events.txt"}, {"commands", std::move(commands)}};
  return setup;
}

std::vector<std::string> SdkCalls(const kit::ChannelRun& run) {
  std::vector<std::string> calls;
  for (const Json& line : kit::MgSdkRecord(run.installation.appDir())) {
    if (line.contains("call")) calls.push_back(line["call"].get<std::string>());
  }
  return calls;
}

bool Called(const std::vector<std::string>& calls, const std::string& name) {
  return std::find(calls.begin(), calls.end(), name) != calls.end();
}

// The packaged game's execution alias, and the desktop, in the run's world.
std::string PlaceAliasAndDesktop(kit::ChannelRun& run) {
  kit::TempWorld& world = run.installation.world;
  world.SetEnv("LOCALAPPDATA", world.Path("local"));
  world.WriteFile(std::string("local/Microsoft/WindowsApps/") + kMgGameName + ".exe", "alias");
  std::filesystem::create_directories(world.Path("desktop"));
  world.SetEnv("XDG_DESKTOP_DIR", world.Path("desktop"));
  return world.Path(std::string("desktop/") + kMgGameName + ".lnk");
}

TEST(MgRun, TheSdkStartsTheShortcutIsPlacedAndTheSignInLocksTheGameBehindTheTopWindow) {
  kit::ChannelRun run(MgSetup("3282", Json::array({{{"cmd", 272}, {"action", "MG_Login"}, {"params", "{}"},
                                                    {"delay_ms", 1500}},
                                                   {{"wait_event", true}},
                                                   {{"cmd", 409}, {"delay_ms", 200}}})));
  kit::PlaceMgSdk(run.installation.appDir(), Json{{"setup", {{"text", "1"}, {"afterMs", 200}}},
                                                 {"login", {{"text", kMgLoginAnswer}, {"afterMs", 4000}}}}
                                                .dump());
  const std::string link = PlaceAliasAndDesktop(run);
  kit::ChildProcess launcher = run.StartLauncher();

  HWND top = nullptr;
  HWND game = nullptr;
  // The whole lock is seen at once: while the answer unlocks, the top window is briefly visible
  // but no longer topmost.
  const auto topmost = [](HWND window) { return (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
  ASSERT_TRUE(kit::WaitUntil(
      [&] {
        top = FindWindowW(L"MGLoginTopWndClass", nullptr);
        game = FindWindowW(L"DvDemoGameWindow", nullptr);
        return top && game && IsWindowVisible(top) && !IsWindowEnabled(game) && topmost(top) && topmost(game);
      },
      std::chrono::seconds(60)))
      << "the game was not locked behind a top window for the sign-in";
  RECT rect{};
  GetWindowRect(top, &rect);
  EXPECT_EQ(rect.right - rect.left, 1);
  EXPECT_EQ(rect.bottom - rect.top, 1);
  EXPECT_TRUE(kit::WaitUntil([&] { return IsWindowEnabled(game) != FALSE && !IsWindowVisible(top); }))
      << "the answer left the game locked";

  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);
  EXPECT_GT(run.PackageGets(), 0) << "the game was not installed from the services";
  EXPECT_TRUE(std::filesystem::exists(link)) << "no desktop shortcut";
  EXPECT_NE(kit::ReadFile(run.installation.Path("hardConfig.ini")).find("DesktopLink=1"), std::string::npos);
  const Json login = Json::parse(kit::ReadFile(run.GameFolder() + "events.txt"), nullptr, false);
  EXPECT_EQ(login["mg_callback"], "MG_Login");
  EXPECT_EQ(login["code"], 0);
  EXPECT_EQ(login["msg"], kMgLoginAnswer);
  const std::vector<std::string> calls = SdkCalls(run);
  EXPECT_TRUE(Called(calls, "LoadMgExitAdvert"));
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back(), "OpenExitAdvert") << "the exit advert was not the last call";
  EXPECT_EQ(run.SecretsInLogs({kMgSession}), std::vector<std::string>());
}

// The login answer is masked by its values, whatever its members are called and whether or not it
// is JSON: the game gets it whole, the log never shows its secrets.
TEST(MgRun, TheLoginAnswerNeverReachesTheLogInTheClear) {
  struct AnswerCase {
    const char* name;
    std::string answer;
    std::vector<std::string> secrets;
  } cases[] = {
      {"members named otherwise", R"({"uid":"mg-78","credential":"cred-61d0b","auth":"auth-92e7f"})",
       {"cred-61d0b", "auth-92e7f"}},
      {"a nested value", R"({"data":{"grant":"grant-4c1a8"}})", {"grant-4c1a8"}},
      {"no JSON", "1|plain-secret-3b9d", {"plain-secret-3b9d"}},
  };
  for (const AnswerCase& c : cases) {
    SCOPED_TRACE(c.name);
    kit::ChannelRun run(MgSetup("3282", Json::array({{{"cmd", 272}, {"action", "MG_Login"}, {"params", "{}"}},
                                                     {{"wait_event", true}},
                                                     {{"cmd", 409}, {"delay_ms", 200}}})));
    kit::PlaceMgSdk(run.installation.appDir(),
                    Json{{"setup", {{"text", "1"}, {"afterMs", 0}}}, {"login", {{"text", c.answer}, {"afterMs", 0}}}}
                        .dump());
    PlaceAliasAndDesktop(run);
    EXPECT_EQ(run.RunLauncher({}, std::chrono::seconds(120)), 0);
    const Json login = Json::parse(kit::ReadFile(run.GameFolder() + "events.txt"), nullptr, false);
    EXPECT_EQ(login["msg"], c.answer);
    EXPECT_TRUE(run.installation.LogContains("MG Login result --- code: 0; result: ")) << "no login line to search";
    EXPECT_EQ(run.SecretsInLogs(c.secrets), std::vector<std::string>());
  }
}

// An SDK without the sign-in's event starts and runs; the game's sign-in gets the failure.
TEST(MgRun, AnSdkWithoutTheSignInEventTellsTheGameAtSignIn) {
  kit::ChannelRun run(MgSetup("3282", Json::array({{{"cmd", 272}, {"action", "MG_Login"}, {"params", "{}"}},
                                                   {{"wait_event", true}},
                                                   {{"cmd", 409}, {"delay_ms", 200}}})));
  kit::PlaceMgSdkWithoutLoginEvent(run.installation.appDir(), R"({"setup": {"text": "1"}})");
  PlaceAliasAndDesktop(run);

  EXPECT_EQ(run.RunLauncher(), 0);

  const Json login = Json::parse(kit::ReadFile(run.GameFolder() + "events.txt"), nullptr, false);
  EXPECT_EQ(login, (Json{{"code", -1}, {"mg_callback", "MG_Login"}, {"msg", "load login function is failed!"}}));
  EXPECT_FALSE(Called(SdkCalls(run), "OpenMgLogin")) << "the sign-in opened without its event";
  EXPECT_FALSE(run.installation.LogContains("handle args failed"));
}

// The peak resident memory of a running process in kB (0 when it cannot be read).
long PeakResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  }
  return 0;
}

// An SDK whose thread calls the pay-closed, rating, rating-view and sign-in callbacks without
// pause, from the SDK's start or from the exit's advert on: the game's requests register them,
// its close ends the launcher with 0 within the usual wait, and the flood costs no memory to
// speak of (the bound is generous: the sanitizer build's own memory is most of it).
TEST(MgRun, AnSdkCallingBackWithoutPauseNeitherHoldsTheEndNorGrowsTheMemory) {
  constexpr long kMemoryBoundKb = 512 * 1024;
  for (const char* from : {"SetupAsync", "OpenExitAdvert"}) {
    SCOPED_TRACE(std::string("flood from ") + from);
    kit::ChannelRun run(MgSetup("3282", Json::array({{{"cmd", 272}, {"action", "MG_Login"}, {"params", "{}"},
                                                      {"delay_ms", 500}},
                                                     {{"cmd", 272}, {"action", "MG_IsRating"}, {"params", "{}"}},
                                                     {{"cmd", 272}, {"action", "MG_RatingView"}, {"params", "{}"}},
                                                     {{"cmd", 264}, {"params", R"({"sku":"gem"})"}},
                                                     {{"cmd", 409}, {"delay_ms", 3000}}})));
    kit::PlaceMgSdk(run.installation.appDir(),
                    Json{{"setup", {{"text", "1"}}},
                         {"flood",
                          {{"from", from},
                           {"events", {"PayWindowCloseEvent", "IsRatingReviewEvents", "ShowRatingReviewEvents",
                                       "LoginCompleteEvents"}},
                           {"text", "1"}}}}
                        .dump());
    PlaceAliasAndDesktop(run);
    kit::ChildProcess launcher = run.StartLauncher();
    long peakKb = 0;
    const bool ended = kit::WaitUntil(
        [&] {
          peakKb = std::max(peakKb, PeakResidentKb(launcher.pid()));
          return !launcher.running();
        },
        std::chrono::seconds(60));

    EXPECT_TRUE(ended) << "the launcher did not end";
    EXPECT_EQ(launcher.Wait(std::chrono::seconds(1)), 0);
    EXPECT_LT(peakKb, kMemoryBoundKb);
    EXPECT_TRUE(run.installation.LogContains("[laun app] call exit app"));
    std::vector<Json> record = kit::MgSdkRecord(run.installation.appDir());
    EXPECT_TRUE(std::any_of(record.begin(), record.end(), [](const Json& line) { return line.value("flood", "") == "started"; }))
        << "the flood never started";
  }
}

TEST(MgRun, AnSdkThatNeverAnswersFailsTheStartAfterTheWait) {
  kit::ChannelRun run(MgSetup("3283", Json::array({{{"cmd", 409}}})));
  kit::PlaceMgSdk(run.installation.appDir(), "{}");
  const std::string errors = run.installation.world.Path("errors.txt");

  EXPECT_EQ(run.installation.RunKeepingErrors(errors, {}, std::chrono::seconds(90)), 151) << kit::ReadFile(errors);

  EXPECT_TRUE(run.installation.LogContains("[microsoft MG channel state] Microsoft MG init or callback Failed!"));
  EXPECT_TRUE(run.installation.LogContains("[common channel] handle args failed(102)."));
  EXPECT_NE(kit::ReadFile(errors).find("Program initialization failed"), std::string::npos) << kit::ReadFile(errors);
  EXPECT_FALSE(run.ReceivedParams().is_object());
}

TEST(MgRun, AnOnlyMicrosoftPaymentFromAnElevatedTokenShowsTheBoxAndNoStore) {
  kit::ChannelRunSetup setup = MgSetup("3283", Json::array({{{"cmd", 264},
                                                             {"params", R"({"isOnlyMsPay":"1","sku":"gem"})"},
                                                             {"delay_ms", 1000}}}));
  setup.gameScript["stay_open"] = true;
  setup.gameScript["on_close"] = Json::array({{{"cmd", 409}}});
  kit::ChannelRun run(setup);
  kit::PlaceMgSdk(run.installation.appDir(), R"({"setup": {"text": "1"}, "store": {"text": "closed"}})");
  kit::TempWorld& world = run.installation.world;
  world.SetEnv("DV_WIN32_ELEVATED", "1");
  const std::string scriptLog = world.Path("script.log");
  world.SetEnv("DV_DUILIB_SCRIPT", world.WriteFile("script.xml", R"(<Script>
  <Wait window="MicrosoftMGBoxShowClass" control="btn_cancle" timeout="60000"/>
  <Click window="MicrosoftMGBoxShowClass" control="btn_cancle"/>
</Script>)"));
  world.SetEnv("DV_DUILIB_SCRIPT_LOG", scriptLog);
  kit::ChildProcess launcher = run.StartLauncher();

  EXPECT_TRUE(kit::WaitUntil([&] { return kit::ReadFile(scriptLog).find("script done") != std::string::npos; },
                             std::chrono::seconds(60)))
      << kit::ReadFile(scriptLog);
  HWND game = FindWindowW(L"DvDemoGameWindow", nullptr);
  ASSERT_NE(game, nullptr);
  PostMessageW(game, WM_CLOSE, 0, 0);
  EXPECT_EQ(launcher.Wait(std::chrono::seconds(60)), 0);

  EXPECT_FALSE(Called(SdkCalls(run), "OpenMgStore")) << "the store opened";
  EXPECT_TRUE(run.installation.LogContains("Windows User Privileg list count:"));
  EXPECT_TRUE(run.OpenedLinks().empty()) << "a page opened";
}

}  // namespace
