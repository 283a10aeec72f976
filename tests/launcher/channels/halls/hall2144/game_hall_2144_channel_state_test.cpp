// The 2144 hall channel's state: what it inherits runs as the common suite; here, its login through
// the browser-window library's stand-in, the hall window process it tells of the token and the
// exit, the game's pages and parameters.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "channels/halls/hall2144/game_hall_2144_channel_state.h"
#include "core/app/app/exit_codes.h"
#include "core/base/json/json_text.h"
#include "kit/common_channel_state_suite.h"
#include "kit/hall_stand_ins.h"
#include "kit/hall_window_process.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// A copy of the browser-window library in its folder, with the script, and the 2144 link over it.
struct Hall2144LoginLibrary {
  // Members are built in declaration order: folder first, then browser, whose path comes from
  // Place, so the script is on disk before the host is made, and last webLogin, which holds the
  // host and gives each login 5 seconds.
  Hall2144LoginLibrary(const std::string& libraryFolder, const std::string& script)
      : folder(libraryFolder),
        browser(Place(libraryFolder, script), nullptr),
        webLogin(browser, std::chrono::seconds(5)) {}

  // Static so that it can run in the initializer list before browser exists. An empty script
  // places no library, so the folder stays empty; the "no library" case relies on this. The
  // returned path ends in a slash.
  static std::wstring Place(const std::string& folder, const std::string& script) {
    if (!script.empty()) kit::PlaceBrowserWnd(folder, script);
    return Utf8ToWide(folder + "/");
  }
  // Keeps the lines of the library's record whose "call" field equals the name, in record order.
  // Lines without a "call" field count as "" and so never match a real name. Each match is moved
  // out of the temporary record.
  std::vector<nlohmann::json> Calls(const std::string& name) const {
    std::vector<nlohmann::json> calls;
    for (nlohmann::json& line : kit::BrowserWndRecord(folder)) {
      if (line.value("call", "") == name) calls.push_back(std::move(line));
    }
    return calls;
  }

  // Declared before browser and webLogin because the constructor's initializers read it and run in
  // declaration order.
  std::string folder;
  BrowserWndHost browser;
  // Built from browser, so it must stay declared after it.
  GameHall2144WebLogin webLogin;
};

// The suite's states log in through one library, kept in a folder of its own for the process.
Hall2144LoginLibrary& SuiteHall2144Login() {
  // A function-local static, built on first use and shared by every state the suite starts, so
  // they all write to one record until the process exits.
  static Hall2144LoginLibrary library(kit::ProcessFolder("dv-hall2144-suite"),
                                      kit::LoginWndScript({{"user_id", "u1"}}));
  return library;
}

}  // namespace
}  // namespace GAMELAUNCHER

namespace kit {

// Tells the common suite how to start this state: with an argument-free line and the shared login
// library.
template <>
struct ChannelStateStart<GAMELAUNCHER::GameHall2144ChannelState> {
  static constexpr bool readsVisible = false;
  static bool Init(GAMELAUNCHER::GameHall2144ChannelState& state, std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    state.UseCommandLine(L"dvLauncher.exe");
    state.UseWebLogin(GAMELAUNCHER::SuiteHall2144Login().webLogin);
    // The first argument of Init is null here, just as Start and LoggedIn pass null to HandleArgs
    // and Init.
    return state.Init(nullptr, std::move(config));
  }
};

// Runs every inherited-behaviour test of the common suite against this state.
INSTANTIATE_TYPED_TEST_SUITE_P(GameHall2144, InheritedChannelBehaviour, GAMELAUNCHER::GameHall2144ChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

using nlohmann::json;

// The fixture writes this page into custom data. Every expected login address begins with it.
constexpr char kHall2144LoginPage[] = "https://login.2144.test/pc";
constexpr char kHall2144Token[] = "TOKEN-2144-8d1f";

// What the logged-in library's window answers. All values are strings, so
// TheGameGetsThePagesRecord can compare each field with asString.
const json kHall2144User = {{"user_id", "u-566"},
                            {"user_key", "UKEY-2144-51aa"},
                            {"pf_key", "PFKEY-2144"},
                            {"pf", "2144"},
                            {"gkey", "g7"},
                            {"is_adult", "1"},
                            {"vip_level", "3"},
                            {"login_server_id", "s9"},
                            {"login_time", "1700000000"}};

class Hall2144StateTest : public testing::Test {
 protected:
  // Custom data is written before any state exists, so each state's LoadResource or Init reads the
  // login page.
  Hall2144StateTest() { place.WriteCustomData(json{{"login_page_url", kHall2144LoginPage}}.dump()); }
  // Each state drops its launcher window before Uninit. The body runs before the members are
  // destroyed, and states, declared last, is destroyed first, so no state outlives the library
  // whose webLogin it uses.
  ~Hall2144StateTest() override {
    for (auto& state : states) {
      state->SetLauncherWnd(nullptr);
      state->Uninit();
    }
  }

  // A library copy of its own, in the world's folder of that name.
  Hall2144LoginLibrary& Library(const std::string& name, const std::string& script) {
    // Each library is held by unique_ptr, so the returned reference stays valid as the vector
    // grows. Distinct names give distinct folders, so the call records of different libraries
    // never mix.
    libraries.push_back(std::make_unique<Hall2144LoginLibrary>(place.world.Path("lib/" + name), script));
    return *libraries.back();
  }
  // A state on the line, logging in through the library; its handle-args code (0 when it started).
  int Start(const std::wstring& line, Hall2144LoginLibrary& library) {
    // Held by unique_ptr for the same reason: the reference below must survive later push_backs.
    states.push_back(std::make_unique<GameHall2144ChannelState>(place.Parts()));
    GameHall2144ChannelState& state = *states.back();
    state.UseCommandLine(line);
    state.UseWebLogin(library.webLogin);
    // A state whose resources fail to load returns -1. That value never matches an expected 0 or
    // 104.
    if (!state.LoadResource()) return -1;
    int code = -1;
    // On success the result is 0. On failure it is whatever code HandleArgs wrote, 104 in these
    // tests. If HandleArgs failed without writing a code, the result stays -1.
    return state.HandleArgs(&code, nullptr) ? 0 : code;
  }
  // A state logged in from the hall's window with the token, started by Init.
  GameHall2144ChannelState& LoggedIn(const std::wstring& token = Utf8ToWide(kHall2144Token)) {
    // The library's window answers with kHall2144User, which gives the record that BuildGameParams
    // later returns.
    Hall2144LoginLibrary& library = Library("logged-in", kit::LoginWndScript(kHall2144User));
    states.push_back(std::make_unique<GameHall2144ChannelState>(place.Parts()));
    GameHall2144ChannelState& state = *states.back();
    // The hall's window id makes the state send its messages to the hall process. Calling hall()
    // here starts that process if it is not already running.
    state.UseCommandLine(L"dv.exe --winid=" + Utf8ToWide(hall().winId()) + L" --token=" + token + L" --source=s");
    state.UseWebLogin(library.webLogin);
    // EXPECT rather than ASSERT, since ASSERT cannot return from a function that returns a
    // reference.
    EXPECT_TRUE(state.Init(nullptr, config));
    return state;
  }
  kit::HallWindowProcess& hall() {
    // Started lazily, once per fixture, so tests that never talk to a hall start no process.
    if (!hallWindow) hallWindow = std::make_unique<kit::HallWindowProcess>(place.world.Path("hall"));
    return *hallWindow;
  }
  // The rest must begin with a blank, as in L" --token=T --source=s".
  std::wstring FromHall(const std::wstring& rest) { return L"dv.exe --winid=" + Utf8ToWide(hall().winId()) + rest; }

  kit::ChannelStateWorld place;
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  std::unique_ptr<kit::HallWindowProcess> hallWindow;
  std::vector<std::unique_ptr<Hall2144LoginLibrary>> libraries;
  std::vector<std::unique_ptr<GameHall2144ChannelState>> states;
};

// All cases share one library, so its OpenLoginWnd record holds one entry per case, in case order,
// and opened[i] pairs with cases[i]. The installer name game_77_b.exe becomes fileparam=77_b in
// every case.
TEST_F(Hall2144StateTest, TheLoginWindowOpensOnTheAddressOfTheLine) {
  Hall2144LoginLibrary& library = Library("login", kit::LoginWndScript({{"user_id", "u1"}}));
  place.world.WriteFile("inst/app/InsPackCon.ini", "[ExeFileName]\nEFName=D:\\setup\\game_77_b.exe\n");
  // The token and source are added only when both are present. Once they are, a missing or empty
  // server id becomes 0 and fcext appears even if empty. The "=" and "&" in a token are
  // percent-encoded so they add no parameters.
  struct LineCase {
    const char* name;
    std::wstring line;
    std::string query;
  } cases[] = {
      {"every value", L"dv.exe --winid=12 --token=T --source=s --serverid=9 --fcext=f",
       "?token=T&source=s&serverid=9&fcext=f&fileparam=77_b"},
      {"no arguments", L"dv.exe", "?fileparam=77_b"},
      {"no source", L"dv.exe --winid=12 --token=T", "?fileparam=77_b"},
      {"an empty server id", L"dv.exe --winid=12 --token=T --source=s --serverid=",
       "?token=T&source=s&serverid=0&fcext=&fileparam=77_b"},
      {"no server id", L"dv.exe --winid=12 --token=T --source=s", "?token=T&source=s&serverid=0&fcext=&fileparam=77_b"},
      {"a token holding = and &", L"dv.exe --winid=12 --token=a=b&c=d --source=s",
       "?token=a%3Db%26c%3Dd&source=s&serverid=0&fcext=&fileparam=77_b"},
  };
  for (const LineCase& c : cases) EXPECT_EQ(Start(c.line, library), 0) << c.name;

  const std::vector<json> opened = library.Calls("OpenLoginWnd");
  ASSERT_EQ(opened.size(), std::size(cases));
  for (size_t i = 0; i < opened.size(); ++i) {
    EXPECT_EQ(opened[i]["url"], std::string(kHall2144LoginPage) + cases[i].query) << cases[i].name;
    EXPECT_EQ(opened[i]["title"], "") << cases[i].name;
  }
  // SetLoginCallback is counted once per case, as many times as windows opened.
  EXPECT_EQ(library.Calls("SetLoginCallback").size(), std::size(cases)) << "a callback before every window";
}

// Each case gets its own library folder, named by its index, so no case's record leaks into
// another. The exit code is reset before each case because only the closed window sets it.
TEST_F(Hall2144StateTest, OnlyARecordWithAUserIdStartsTheLauncher) {
  struct LoginCase {
    const char* name;
    // An empty script places no library in that folder.
    std::string script;  // empty: no library
    int code;
    int32_t exitCode;
  } cases[] = {
      {"a record with a user id", kit::LoginWndScript({{"user_id", "u1"}}), 0, kExitUnset},
      {"the player closed the window", kit::ClosedLoginScript(), 104, kExitWebLoginRefused},
      {"a record without a user id", kit::LoginWndScript({{"pf", "2144"}}), 104, kExitUnset},
      {"another code", R"({"loginWnd":[{"login":{"code":2,"user":{"user_id":"u1"}}}]})", 104, kExitUnset},
      {"a window that answered nothing", R"({"loginWnd":[]})", 104, kExitUnset},
      {"no library", "", 104, kExitUnset},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    const LoginCase& c = cases[i];
    place.host.exitCode = kExitUnset;
    EXPECT_EQ(Start(FromHall(L" --token=T --source=s"), Library(std::to_string(i), c.script)), c.code) << c.name;
    EXPECT_EQ(place.host.exitCode, c.exitCode) << c.name;
  }
  // Only the closed window told the hall that the launcher ends.
  ASSERT_TRUE(hall().WaitForCopyData(1));
  const std::vector<json> told = hall().CopyData();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0]["type"], 1);
  EXPECT_EQ(told[0]["text"], "1");
}

// Verification sends type 2 carrying the token and its length. The exit then sends type 1 "1", and
// the host records one exit request {false, false}.
TEST_F(Hall2144StateTest, TheHallGetsTheTokenOnceVerifiedAndTheExitNotice) {
  GameHall2144ChannelState& state = LoggedIn();
  state.OnVerifySuccess();
  state.OnExitApp();
  EXPECT_EQ(place.host.exits, (std::vector<kit::ExitRequest>{{false, false}}));

  ASSERT_TRUE(hall().WaitForCopyData(2));
  const std::vector<json> told = hall().CopyData();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[0]["type"], 2);
  EXPECT_EQ(told[0]["text"], kHall2144Token);
  EXPECT_EQ(told[0]["length"], std::string(kHall2144Token).size());
  EXPECT_EQ(told[1]["type"], 1);
  EXPECT_EQ(told[1]["text"], "1");
}

// A 300-character token reaches the hall as its first 259 characters, and the reported length is
// the cut length.
TEST_F(Hall2144StateTest, ATokenTooLongForTheHallIsCut) {
  GameHall2144ChannelState& state = LoggedIn(std::wstring(300, L't'));
  state.OnVerifySuccess();
  ASSERT_TRUE(hall().WaitForCopyData(1));
  EXPECT_EQ(hall().CopyData()[0]["text"], std::string(259, 't'));
  EXPECT_EQ(hall().CopyData()[0]["length"], 259);
}

// After the closed window's notice, the refused state is asked to pay and exit. A logged-in
// state's token then acts as a marker: if exactly two messages arrive and the second is the token,
// the refused state sent nothing more.
TEST_F(Hall2144StateTest, WithoutALoginTheHallHearsNothingAndNoPageOpens) {
  Hall2144LoginLibrary& library = Library("closed", kit::ClosedLoginScript());
  ASSERT_EQ(Start(FromHall(L" --token=T --source=s"), library), 104);
  GameHall2144ChannelState& refused = *states.back();
  ASSERT_TRUE(hall().WaitForCopyData(1));  // the closed window's notice

  refused.Pay(R"({"url":"https://pay.2144.test/p"})");
  refused.OnExitApp();
  // A logged-in state's messages come after whatever the refused one sent.
  GameHall2144ChannelState& marker = LoggedIn();
  marker.OnVerifySuccess();
  ASSERT_TRUE(hall().WaitForCopyData(2));
  const std::vector<json> told = hall().CopyData();
  ASSERT_EQ(told.size(), 2u);
  EXPECT_EQ(told[1]["type"], 2);
  EXPECT_TRUE(library.Calls("OpenWebWnd").empty());
}

// Of six requests only two open a window. An empty url, a missing "url" key and text that is not
// JSON open nothing. An encoded url such as a%20b is passed on unchanged, and every window is 1200
// by 850 with flags 0.
TEST_F(Hall2144StateTest, PayAndPagesOfModeOneOpenInTheLibrarysWebWindow) {
  GameHall2144ChannelState& state = LoggedIn();
  Hall2144LoginLibrary& library = *libraries.back();
  state.Pay(R"({"url":"https://pay.2144.test/order?id=1"})");
  state.Pay(R"({"url":""})");
  state.Pay(R"({"page":"https://pay.2144.test/x"})");
  state.Pay("not JSON");
  state.OpenUrl(R"({"url":"https://bbs.2144.test/a%20b"})", 1);
  state.OpenUrl(R"({"url":""})", 1);
  const std::vector<json> opened = library.Calls("OpenWebWnd");
  ASSERT_EQ(opened.size(), 2u);
  const char* urls[] = {"https://pay.2144.test/order?id=1", "https://bbs.2144.test/a%20b"};
  for (size_t i = 0; i < opened.size(); ++i) {
    EXPECT_EQ(opened[i]["url"], urls[i]);
    EXPECT_EQ(opened[i]["width"], 1200);
    EXPECT_EQ(opened[i]["height"], 850);
    EXPECT_EQ(opened[i]["flags"], 0);
  }
}

TEST_F(Hall2144StateTest, TheGameGetsThePagesRecord) {
  // Set before LoggedIn because Init reads the config.
  config->opId = "566";
  GameHall2144ChannelState& state = LoggedIn();
  Json::Value params;
  ASSERT_TRUE(ParseJsonObject(state.BuildGameParams(), params));
  for (const auto& field : kHall2144User.items()) {
    EXPECT_EQ(params[field.key()].asString(), field.value().get<std::string>()) << field.key();
  }
  EXPECT_EQ(params["op_id"].asString(), "566");
  // The parameters hold 31 base fields, op_id among them, plus every field of the login record: 31
  // + 9 = 40.
  EXPECT_EQ(params.size(), 31u + kHall2144User.size());
}

// The game's closing ends the launcher at once with {true, true}. A kick-out instead shows a box,
// and the same exit happens only when the box's callback runs.
TEST_F(Hall2144StateTest, TheGamesEndAndAKickOutEndTheLauncherThroughTheChannel) {
  GameHall2144ChannelState& state = LoggedIn();
  state.OnRevGameClosed();
  EXPECT_EQ(place.host.exits, (std::vector<kit::ExitRequest>{{true, true}}));

  state.OnRevKickedOut();
  ASSERT_EQ(place.host.boxes.size(), 1u);
  EXPECT_EQ(place.host.boxes[0].content, L"Please restart the game.cause:invalid user token");
  std::wstring unused;
  place.host.boxes[0].callback(L"", L"", unused, 0);
  EXPECT_EQ(place.host.exits.back(), (kit::ExitRequest{true, true}));
}

TEST_F(Hall2144StateTest, TheActionStartsTheProgramAfterTheHardwareReport) {
  GameHall2144ChannelState& state = LoggedIn();
  state.OnAction();
  // The order matters: the hardware report comes before the program starts.
  EXPECT_EQ(place.host.calls, (std::vector<std::string>{"ReportHardwareInfo", "StartProgram"}));
}

}  // namespace
}  // namespace GAMELAUNCHER
