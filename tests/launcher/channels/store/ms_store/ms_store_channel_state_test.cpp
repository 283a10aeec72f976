// The Microsoft Store channel's state: what it inherits runs as the common suite (its page opens
// in the browser host's stand-in); here, its command line, the page's address and handlers, the
// parameters the game gets and the payment errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "channels/store/ms_store/desktop_client.h"
#include "core/app/app/exit_codes.h"
#include "core/base/json/json_text.h"
#include "duilib/inspect.h"
#include "kit/common_channel_state_suite.h"
#include "ms_store_world.h"
#include "support/text/text_conversion.h"

namespace kit {

// Tells the common suite how to start this state: Init needs a command line and a web bridge, so a
// page is loaded in its own temporary world just for the call, with the program name alone as the
// command line.
template <>
struct ChannelStateStart<GAMELAUNCHER::MicrosoftStoreChannelState> {
  static constexpr bool readsVisible = false;
  static bool Init(GAMELAUNCHER::MicrosoftStoreChannelState& state, std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    TempWorld pageWorld;
    GAMELAUNCHER::StorePageStandIn page(pageWorld, "{}");
    state.UseCommandLine(L"dvLauncher.exe");
    state.UseWebBridge(&page.bridge());
    const bool started = state.Init(nullptr, std::move(config));
    // The page and its world are locals destroyed when Init returns, so the bridge pointer is
    // cleared first and the state keeps no pointer to them.
    state.UseWebBridge(nullptr);
    return started;
  }
};

template <>
inline constexpr bool kOpensGameAddresses<GAMELAUNCHER::MicrosoftStoreChannelState> = false;

// Runs every typed test of InheritedChannelBehaviour against MicrosoftStoreChannelState, using the
// start above.
INSTANTIATE_TYPED_TEST_SUITE_P(MicrosoftStore, InheritedChannelBehaviour, GAMELAUNCHER::MicrosoftStoreChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

using nlohmann::json;

// Each test gets its own world, state and page; state is built from place.Parts(), which relies on
// place being declared before state.
class MsStoreStateTest : public testing::Test {
 protected:
  MsStoreStateTest() : state(place.Parts()) { place.WriteCustomData("{}"); }
  ~MsStoreStateTest() override {
    // Windows left by Pay are closed here, so the next test's CheckWindows count starts from none.
    for (HWND window : DuiLib::Inspect::WindowsOfClass(L"CheckVeltroveShowClass")) DestroyWindow(window);
    // Uninit runs in the destructor's body, before page, state and place are destroyed in reverse
    // declaration order, so the page and world still exist while the state shuts down.
    state.Uninit();
  }

  // Init with the command line and a page of the script.
  bool Start(const std::wstring& commandLine, const std::string& script = R"({"loop": "untilIdle"})") {
    // The new page is built before the old one is released; callers that replace a page reset the
    // old one first, as the argument cases do.
    page = std::make_unique<StorePageStandIn>(place.world, script);
    state.UseCommandLine(commandLine);
    state.UseWebBridge(&page->bridge());
    // StoreConfig supplies opId "2830", gameId "408" and the page address, which show up in the
    // address the page is opened with.
    return state.Init(nullptr, StoreConfig());
  }
  // A text that does not parse as an object is a non-fatal failure, and the empty value returned
  // makes the caller's member checks fail as well.
  Json::Value Params() {
    Json::Value params;
    EXPECT_TRUE(ParseJsonObject(state.BuildGameParams(), params));
    return params;
  }
  size_t CheckWindows() { return DuiLib::Inspect::WindowsOfClass(L"CheckVeltroveShowClass").size(); }

  kit::ChannelStateWorld place;
  MicrosoftStoreChannelState state;
  std::unique_ptr<StorePageStandIn> page;
};

TEST_F(MsStoreStateTest, OnlyTheProgramAloneOpensThePage) {
  EXPECT_TRUE(Start(L"dvLauncher.exe"));
  std::vector<std::string> opened;
  for (const std::string& line : page->Record()) {
    const json call = json::parse(line);
    if (call.value("call", "") == "OpenLoginWnd") opened.push_back(call.value("url", ""));
  }
  // Joined as they are: the page's own "?" gets a second one.
  EXPECT_EQ(opened, std::vector<std::string>{"https://store.example/page?game_id=408&op_id=2830&lang=en-US"});
}

// Arguments fail the start; what the host does with the page does not: it tells nothing of its
// window, and the page ends the start-up itself.
TEST_F(MsStoreStateTest, ArgumentsFailTheStartAPageTheHostCannotOpenDoesNot) {
  // One full start puts the state in place; each case then exercises only HandleArgs with a fresh
  // page and command line.
  ASSERT_TRUE(Start(L"dvLauncher.exe"));
  struct Case {
    const char* name;
    std::wstring commandLine;
    bool pageOpens;
    bool started;
    int errorCode;
  } cases[] = {
      {"an argument", L"dvLauncher.exe /gameid=1", true, false, 104},
      {"two", L"dvLauncher.exe a b", true, false, 104},
      {"a page that cannot open", L"dvLauncher.exe", false, true, 0},
  };
  // Each case gets its own folder (page1, page2, page3), so no case reuses another page's library,
  // script or record.
  int folder = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // One library at a time: a copy loaded beside it would be the same library.
    page.reset();
    page = std::make_unique<StorePageStandIn>(
        place.world, json{{"loop", "untilIdle"}, {"loginWndOpens", c.pageOpens}}.dump(), "page" + std::to_string(++folder));
    state.UseWebBridge(&page->bridge());
    state.UseCommandLine(c.commandLine);
    // Starting at -1 proves that HandleArgs wrote the code: the plain command line must set it to
    // 0, not leave it untouched.
    int errorCode = -1;
    EXPECT_EQ(state.HandleArgs(&errorCode, nullptr), c.started);
    EXPECT_EQ(errorCode, c.errorCode);
  }
}

TEST_F(MsStoreStateTest, ThePageDeliversTheRecordAndCookieThenAsksForTheWindow) {
  ASSERT_TRUE(Start(L"dvLauncher.exe", R"({"loop": "untilIdle", "loginWnd": [
      {"cookie": {"name": "session", "value": "sid=c77"}},
      {"login": {"code": 0, "text": "ok", "record": {"texts": ["a", "b", "u77"]}}},
      {"login": {"code": 2}}]})"));
  // Plays the script's loginWnd steps in order (cookie, record with code 0, then code 2) until the
  // loop is idle.
  page->RunLoop();
  // After the page's steps only the main window exists; nothing starts until OnAction.
  EXPECT_EQ(place.host.calls, std::vector<std::string>{"CreateMainWnd"});
  // OnAction continues the start-up with the stored record: the hardware report first, then
  // StartProgram.
  state.OnAction();
  EXPECT_EQ(place.host.calls, (std::vector<std::string>{"CreateMainWnd", "ReportHardwareInfo", "StartProgram"}));
  const Json::Value params = Params();
  // "u77" is the third entry of the record's texts.
  EXPECT_EQ(params["user_id"].asString(), "u77");
  EXPECT_EQ(params["cookie"].asString(), "sid=c77");
  // Unlike the publisher channel's parameters, user_key and bind_flag are absent while
  // op_game_name and collect_url are present.
  EXPECT_FALSE(params.isMember("user_key"));
  EXPECT_FALSE(params.isMember("bind_flag"));
  EXPECT_TRUE(params.isMember("op_game_name"));
  EXPECT_TRUE(params.isMember("collect_url"));
}

TEST_F(MsStoreStateTest, AWindowAskedForWithoutTheRecordStartsNothingAndAClosedPageEndsWith159) {
  // Code 2 arrives before any record, so OnAction starts nothing; code 1 then closes the page and
  // sets the host's exit code.
  ASSERT_TRUE(Start(L"dvLauncher.exe", R"({"loop": "untilIdle", "loginWnd": [{"login": {"code": 2}},
      {"login": {"code": 1}}]})"));
  page->RunLoop();
  state.OnAction();
  EXPECT_EQ(place.host.calls, std::vector<std::string>{"CreateMainWnd"});
  EXPECT_EQ(place.host.exitCode, kExitWebLoginRefused);
}

// Each payment error that passes the test opens a window of its own, also while others are open.
TEST_F(MsStoreStateTest, EachPaymentErrorShowsADesktopClientWindowOfItsOwn) {
  // The cases share one state and run in order, so each expected window count is the running total
  // of windows still open.
  ASSERT_TRUE(Start(L"dvLauncher.exe"));
  struct Case {
    const char* name;
    const char* elevated;
    json params;
    size_t windows;
  } cases[] = {
      {"another command", "1", {{"cmd", "pay"}, {"microsoftpaycode", "12"}}, 0},
      {"a number", "1", {{"cmd", "payerror"}, {"microsoftpaycode", 2}}, 0},
      {"code 2 for a standard user", "0", {{"cmd", "payerror"}, {"microsoftpaycode", "2"}}, 0},
      {"code 12 for a standard user", "0", {{"cmd", "payerror"}, {"microsoftpaycode", "12"}}, 1},
      {"again, while the window is open", "0", {{"cmd", "payerror"}, {"microsoftpaycode", "12"}}, 2},
      {"code 2 elevated, while both are open", "1", {{"cmd", "payerror"}, {"microsoftpaycode", "2"}}, 3},
      {"code 2 for a standard user, while they are open", "0", {{"cmd", "payerror"}, {"microsoftpaycode", "2"}}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case sets the elevation the state reads before Pay; "0" is a standard user and "1" is
    // elevated.
    place.world.SetEnv("DV_WIN32_ELEVATED", c.elevated);
    // For example, "12" opens a window for a standard user, while "2" does so only elevated;
    // another cmd, or a numeric code, opens none, so the totals run 0, 0, 0, 1, 2, 3, 3.
    state.Pay(c.params.dump());
    EXPECT_EQ(CheckWindows(), c.windows);
  }
  for (HWND shown : DuiLib::Inspect::WindowsOfClass(L"CheckVeltroveShowClass")) {
    EXPECT_EQ(DuiLib::Inspect::ReadControl(shown, L"btn_apply")->text, L"Use Veltrove Desktop");
    EXPECT_FALSE(DuiLib::Inspect::ReadControl(shown, L"content_2")->shown);
    EXPECT_TRUE(DuiLib::Inspect::ReadControl(shown, L"closebtn")->shown);
  }
  // Closing one of the three leaves two; one more elevated "2" brings the count back to three.
  DestroyWindow(DuiLib::Inspect::FirstWindowOfClass(L"CheckVeltroveShowClass"));
  place.world.SetEnv("DV_WIN32_ELEVATED", "1");
  state.Pay(R"({"cmd":"payerror","microsoftpaycode":"2"})");
  EXPECT_EQ(CheckWindows(), 3u) << "a closed window is not counted, the new one is";
}

TEST(MsStoreDesktopClient, FoundOnlyWhereInstalledWithAnExistingProgram) {
  struct Case {
    const char* name;
    bool machine;
    bool installLocation;
    bool appPath;
    bool fileExists;
    bool userToo;  // a valid user entry as well
    bool found;
  } cases[] = {
      {"the user's", false, true, true, true, false, true},
      {"the machine's", true, true, true, true, false, true},
      {"no install location", false, false, true, true, false, false},
      {"no App Paths", false, true, false, true, false, false},
      {"a missing program", false, true, true, false, false, false},
      {"a machine entry with a missing program hides the user's", true, true, true, false, true, false},
      {"a machine entry without App Paths leaves the user's", true, true, false, true, true, true},
  };
  // Each case uses a fresh TempWorld, and the expected path is empty when no client should be
  // found.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::TempWorld world;
    const std::string exe = world.Path("veltrove/VELTROVE.EXE");
    // The App Paths value is registered whether or not the file exists, so the missing-program
    // case sees a registered path without a file.
    if (c.fileExists) world.WriteFile("veltrove/VELTROVE.EXE", "program");
    // An empty exe makes RegisterDesktopClient skip the App Paths value.
    RegisterDesktopClient(c.machine, c.installLocation, c.appPath ? Utf8ToWide(exe) : L"");
    std::string userExe = world.Path("user/VELTROVE.EXE");
    if (c.userToo) {
      world.WriteFile("user/VELTROVE.EXE", "program");
      RegisterDesktopClient(false, true, Utf8ToWide(userExe));
    }
    // For example, "a machine entry without App Paths leaves the user's" has userToo true and
    // appPath false, so it expects userExe.
    const std::wstring expected = !c.found ? L"" : Utf8ToWide(c.userToo && !c.appPath ? userExe : exe);
    EXPECT_EQ(FindDesktopClient(), expected);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
