// The Lenovo hall channel's state: what it inherits runs as the common suite; here, its login
// through the SDK library's stand-in (answers from the library's thread or the caller's, late,
// null, refused, unusable, none), the init text the library gets, the hall window process it
// tells of the token and the exit, and the game's pages, parameters and anti-addiction notice.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <memory>
#include <string>
#include <vector>

#include "channels/halls/lenovo/game_hall_lenovo_channel_state.h"
#include "channels/halls/lenovo/lenovo_settings.h"
#include "core/app/app/exit_codes.h"
#include "core/base/json/json_text.h"
#include "kit/common_channel_state_suite.h"
#include "kit/hall_stand_ins.h"
#include "kit/hall_window_process.h"
#include "kit/wait.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// The success reply the suite and the logged-in tests script: a "retcode" of "success", an age and
// a data object whose ticket and token BuildGameParams later hands to the game.
constexpr char kLenovoSuccess[] =
    R"({"retcode":"success","age":"18","data":{"tgt":"TGT-3202-aa","token":"SDKTOKEN-3202-bb","result":"x"}})";

// The suite's states log in through one library copy, kept in a folder of its own for the process.
std::wstring SuiteLenovoSdk() {
  // A function-local static, so the library is placed once per process on the first call and every
  // later suite state reuses the same path; its script holds one success reply.
  static const std::wstring path = Utf8ToWide(kit::PlaceLenovoSdk(
      kit::ProcessFolder("dv-lenovo-suite"), nlohmann::json{{"replies", {{{"reply", kLenovoSuccess}}}}}.dump()));
  return path;
}

}  // namespace
}  // namespace GAMELAUNCHER

namespace kit {

// Tells the common suite how to start this state: the suite does not read visibility, and Init
// sets a plain command line and the shared library with a 20-second wait before calling the
// state's own Init with no window.
template <>
struct ChannelStateStart<GAMELAUNCHER::GameHallLenovoChannelState> {
  static constexpr bool readsVisible = false;
  static bool Init(GAMELAUNCHER::GameHallLenovoChannelState& state, std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    // A line without --winid, so no hall window is involved; the hall-line test shows that a line
    // that gives --winid must name a live window.
    state.UseCommandLine(L"dvLauncher.exe");
    state.UseSdk(GAMELAUNCHER::SuiteLenovoSdk(), std::chrono::seconds(20));
    return state.Init(nullptr, std::move(config));
  }
};

// Runs every test of the common channel suite against GameHallLenovoChannelState, started through
// the hook above.
INSTANTIATE_TYPED_TEST_SUITE_P(GameHallLenovo, InheritedChannelBehaviour, GAMELAUNCHER::GameHallLenovoChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

using nlohmann::json;

constexpr char kLenovoHallToken[] = "HALLTOKEN-3202-5e";

// Lowercase hex SHA-256 of the bytes via OpenSSL's one-shot EVP_Digest, used to check the key the
// library received without the record holding it in clear; a 32-byte digest gives 64 characters.
std::string Sha256Hex(const std::string& bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr);
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  // Each byte gives two digits, high nibble first: for 0xA3, 0xA3 >> 4 = 10 gives 'a' and 0xA3 &
  // 0x0F = 3 gives '3'.
  for (unsigned int i = 0; i < size; ++i) hex += {digits[digest[i] >> 4], digits[digest[i] & 0x0F]};
  return hex;
}

// The browser-window library placed in the folder, which it records the link's calls in.
std::wstring PlacedBrowserWnd(const std::string& folder) {
  // Places the browser library with the script "{}"; the returned folder ends in a slash, the form
  // BrowserWndHost is given here.
  kit::PlaceBrowserWnd(folder, "{}");
  return Utf8ToWide(folder + "/");
}

// The script's replies, each as the library hands it over.
std::string LenovoScript(const json& replies, const char* thread = "own") {
  // The thread value picks where the library delivers its replies: "own" for its own thread, the
  // default, or "caller" for the calling thread, as the reply cases use.
  return json{{"thread", thread}, {"replies", replies}}.dump();
}

// A test may start several states; all of them share the place, the config, the browser host and
// the web login, and the destructor tears each one down.
class LenovoStateTest : public testing::Test {
 protected:
  // These config values feed the login text (opAppId as appid, opGameId as cpid) and the game's
  // parameters (bizid, pay_url, notify_url and op_app_id).
  LenovoStateTest() {
    place.WriteCustomData("{}");
    config->opAppId = "APP-3202";
    config->opGameId = "GAME-77";
    config->initData = InitData::FromText(
        R"({"bizid": "biz-9", "pay_url": "https://pay.lenovo.test/p", "notify_url": "https://pay.lenovo.test/n"})");
  }
  // Clears the launcher window, then calls Uninit, for each state in start order; the states
  // themselves are destroyed only after this body, when the vector goes.
  ~LenovoStateTest() override {
    for (auto& state : states) {
      state->SetLauncherWnd(nullptr);
      state->Uninit();
    }
  }

  // A copy of the SDK library with the script in the world's folder of that name (none for an
  // empty script); the folder.
  std::string Sdk(const std::string& name, const std::string& script) {
    // Each name gets a folder of its own, so no two cases share a script or a record; an empty
    // script leaves the folder without a library, which the "no library" case relies on.
    const std::string folder = place.world.Path("sdk/" + name);
    if (!script.empty()) kit::PlaceLenovoSdk(folder, script);
    return folder;
  }
  // A state on the line through the SDK in the folder; Init's result.
  bool Start(const std::wstring& line, const std::string& sdkFolder,
             std::chrono::milliseconds wait = std::chrono::seconds(20)) {
    // The state is kept in the vector rather than destroyed when Start returns, so the reference
    // LoggedIn returns stays valid and the destructor can Uninit it.
    states.push_back(std::make_unique<GameHallLenovoChannelState>(place.Parts()));
    GameHallLenovoChannelState& state = *states.back();
    state.UseCommandLine(line);
    state.UseWebLogin(webLogin);
    // PCGameSDK.dll is appended to the folder; the wait bounds how long Init waits for the
    // library's reply.
    state.UseSdk(Utf8ToWide(sdkFolder + "/PCGameSDK.dll"), wait);
    return state.Init(nullptr, config);
  }
  GameHallLenovoChannelState& LoggedIn() {
    // Starts from the hall line, so OnVerifySuccess and OnExitApp have a window to tell; EXPECT
    // rather than ASSERT because the function must return a reference.
    EXPECT_TRUE(Start(FromHall(), Sdk("logged-in", LenovoScript({{{"reply", json::parse(kLenovoSuccess)}}}))));
    return *states.back();
  }
  kit::HallWindowProcess& hall() {
    // Created on first use, so tests that never start from the hall run no window process.
    if (!hallWindow) hallWindow = std::make_unique<kit::HallWindowProcess>(place.world.Path("hall"));
    return *hallWindow;
  }
  std::wstring FromHall() {
    // The hall window's id and the hall token, the line a state needs in order to tell the hall.
    return L"dv.exe --winid=" + Utf8ToWide(hall().winId()) + L" --token=" + Utf8ToWide(kLenovoHallToken);
  }
  std::vector<json> BrowserCalls(const std::string& name) const {
    std::vector<json> calls;
    // Reads every record line in the browser folder and keeps those whose "call" matches; a line
    // without "call" compares as "" and is skipped.
    for (json& line : kit::BrowserWndRecord(browserFolder)) {
      if (line.value("call", "") == name) calls.push_back(std::move(line));
    }
    return calls;
  }

  kit::ChannelStateWorld place;
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  const std::string browserFolder = place.world.Path("browser");
  // Members initialise in declaration order, browserFolder before browser and browser before
  // webLogin; reordering them would build the host from an unset folder or the login from an
  // unbuilt host.
  BrowserWndHost browser{PlacedBrowserWnd(browserFolder), nullptr};
  GameHallLenovoWebLogin webLogin{browser, std::chrono::seconds(5)};
  std::unique_ptr<kit::HallWindowProcess> hallWindow;
  std::vector<std::unique_ptr<GameHallLenovoChannelState>> states;
};

// Only a refusal in a "retcode" text, or a reply that is no JSON object, fails the login.
TEST_F(LenovoStateTest, OnlyAReplyObjectWithoutARefusalStartsTheLauncher) {
  const json success = json::parse(kLenovoSuccess);
  // Each case gives the script, Init's wait, whether Init must return true and the exit code the
  // host must hold afterwards.
  struct ReplyCase {
    const char* name;
    std::string script;  // empty: no library
    std::chrono::milliseconds wait;
    bool started;
    int32_t exitCode;
  } cases[] = {
      {"from the library's thread", LenovoScript({{{"afterMs", 50}, {"reply", success}}}), std::chrono::seconds(20),
       true, kExitUnset},
      {"on the calling thread", LenovoScript({{{"reply", success}}}, "caller"), std::chrono::seconds(20), true,
       kExitUnset},
      {"a null reply first", LenovoScript({{{"reply", nullptr}}, {{"afterMs", 100}, {"reply", success}}}),
       std::chrono::seconds(20), true, kExitUnset},
      {"success without data", LenovoScript({{{"reply", {{"retcode", "success"}}}}}), std::chrono::seconds(20), true,
       kExitUnset},
      {"refused", LenovoScript({{{"reply", {{"retcode", "fail"}, {"age", "18"}}}}}), std::chrono::seconds(20), false,
       kExitWebLoginRefused},
      {"refused in other letters", LenovoScript({{{"reply", {{"retcode", "Success"}}}}}), std::chrono::seconds(20),
       false, kExitWebLoginRefused},
      {"not JSON", LenovoScript({{{"reply", "plain text"}}}), std::chrono::seconds(20), false, kExitUnset},
      {"a JSON array", LenovoScript({{{"reply", R"(["retcode","success"])"}}}), std::chrono::seconds(20), false,
       kExitUnset},
      {"a JSON text", LenovoScript({{{"reply", R"("success")"}}}), std::chrono::seconds(20), false, kExitUnset},
      {"no retcode", LenovoScript({{{"reply", {{"age", "18"}}}}}), std::chrono::seconds(20), true, kExitUnset},
      {"a retcode that is a number", LenovoScript({{{"reply", {{"retcode", 0}}}}}), std::chrono::seconds(20), true,
       kExitUnset},
      {"a retcode that is null", LenovoScript({{{"reply", {{"retcode", nullptr}}}}}), std::chrono::seconds(20), true,
       kExitUnset},
      {"silence", LenovoScript(json::array()), std::chrono::milliseconds(300), false, kExitUnset},
      {"only a null reply", LenovoScript({{{"reply", nullptr}}}), std::chrono::milliseconds(300), false, kExitUnset},
      {"no library", "", std::chrono::seconds(20), false, kExitUnset},
  };
  // A "retcode" text other than exactly "success", "Success" included, is a refusal with
  // kExitWebLoginRefused; a reply that is no JSON object, silence, only a null within 300 ms, or
  // no library all fail with the exit code unset; a missing, numeric or null retcode still starts.
  for (size_t i = 0; i < std::size(cases); ++i) {
    const ReplyCase& c = cases[i];
    // Resets the host's exit code so a refusal in an earlier case cannot satisfy the next case's
    // check.
    place.host.exitCode = kExitUnset;
    // The index names the folder, so each case loads its own library copy and script.
    EXPECT_EQ(Start(L"dv.exe", Sdk(std::to_string(i), c.script), c.wait), c.started) << c.name;
    EXPECT_EQ(place.host.exitCode, c.exitCode) << c.name;
  }
}

// After a logged-in start, the parameters carry the reply's age, ticket and token, the init data's
// three values and the config's app id, but no user id.
TEST_F(LenovoStateTest, TheGameGetsTheRepliesAgeTicketAndToken) {
  GameHallLenovoChannelState& state = LoggedIn();
  Json::Value params;
  ASSERT_TRUE(ParseJsonObject(state.BuildGameParams(), params));
  const std::pair<const char*, const char*> expected[] = {
      {"age", "18"},
      {"tgt", "TGT-3202-aa"},
      {"token", "SDKTOKEN-3202-bb"},
      {"bizid", "biz-9"},
      {"pay_url", "https://pay.lenovo.test/p"},
      {"notify_url", "https://pay.lenovo.test/n"},
      {"op_app_id", "APP-3202"},
  };
  for (const auto& [key, value] : expected) EXPECT_EQ(params[key].asString(), value) << key;
  EXPECT_FALSE(params.isMember("user_id"));
  // The exact count catches any key added or dropped beyond the ones checked above.
  EXPECT_EQ(params.size(), 31u + 6u);
}

// A reply object without a "retcode" text is a login like a successful one: the game gets what
// it holds.
TEST_F(LenovoStateTest, AReplyWithoutARetcodeTextGivesTheGameItsAgeTicketAndToken) {
  const json data = {{"tgt", "TGT-3202-cc"}, {"token", "SDKTOKEN-3202-dd"}};
  // One reply without a retcode and one with a numeric retcode; both count as logged in, and their
  // data reaches the game unchanged.
  const json replies[] = {{{"age", "16"}, {"data", data}}, {{"retcode", 1}, {"age", "16"}, {"data", data}}};
  for (size_t i = 0; i < std::size(replies); ++i) {
    SCOPED_TRACE(replies[i].dump());
    ASSERT_TRUE(Start(L"dv.exe", Sdk("no-retcode-" + std::to_string(i), LenovoScript({{{"reply", replies[i]}}}))));
    Json::Value params;
    ASSERT_TRUE(ParseJsonObject(states.back()->BuildGameParams(), params));
    EXPECT_EQ(params["age"].asString(), "16");
    EXPECT_EQ(params["tgt"].asString(), "TGT-3202-cc");
    EXPECT_EQ(params["token"].asString(), "SDKTOKEN-3202-dd");
  }
}

TEST_F(LenovoStateTest, TheLibraryGetsTheGamesInitTextWithItsKey) {
  const std::string folder = Sdk("init", LenovoScript({{{"reply", json::parse(kLenovoSuccess)}}}));
  ASSERT_TRUE(Start(L"dv.exe", folder));
  std::vector<json> calls;
  for (const json& line : kit::LenovoSdkRecord(folder)) {
    if (line.contains("call")) calls.push_back(line);
  }
  // Exactly two call lines: the init with a callback set, then the login with its text.
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0]["call"], "LGSDKInit");
  EXPECT_EQ(calls[0]["callback"], true);
  EXPECT_EQ(calls[1]["call"], "LGSDKLogin");
  // The key is masked in the record, so its length and SHA-256 are compared with kLenovoGameKey
  // instead; this bizid differs from the init data's, so it does not come from config->initData.
  EXPECT_EQ(calls[1]["text"], R"({"appid":"APP-3202","cpid":"GAME-77","bizid":"5684963658","key":"***"})");
  const std::string key = WideToUtf8(kLenovoGameKey);
  EXPECT_EQ(calls[1]["keyLength"], key.size());
  EXPECT_EQ(calls[1]["keySha256"], Sha256Hex(key));
}

TEST_F(LenovoStateTest, AHallLineMustNameALiveWindowBeforeTheLibraryIsAsked) {
  const std::string folder = Sdk("refused-lines", LenovoScript({{{"reply", json::parse(kLenovoSuccess)}}}));
  // No --winid, an id that names no window, an empty --winid and a non-numeric one; each must fail
  // Init.
  const std::wstring lines[] = {L"dv.exe --token=T", L"dv.exe --winid=123456789 --token=T", L"dv.exe --winid --token=T",
                                L"dv.exe --winid=hall --token=T"};
  for (const std::wstring& line : lines) EXPECT_FALSE(Start(line, folder)) << WideToUtf8(line);
  // An empty record shows the line is checked before the library is loaded or called.
  EXPECT_TRUE(kit::LenovoSdkRecord(folder).empty()) << "the library was touched";
}

TEST_F(LenovoStateTest, TheHallGetsTheTokenOnceVerifiedAndTheExitNoticeButNotWithoutItsWindow) {
  ASSERT_TRUE(Start(L"dv.exe", Sdk("no-hall", LenovoScript({{{"reply", json::parse(kLenovoSuccess)}}}))));
  GameHallLenovoChannelState& withoutHall = *states.back();
  // Started with a plain line, this state has no hall window, so these calls must send nothing.
  withoutHall.OnVerifySuccess();
  withoutHall.OnExitApp();

  GameHallLenovoChannelState& state = LoggedIn();
  state.OnVerifySuccess();
  state.OnExitApp();
  // Type 2 carries the hall token after verification, type 1 with the text "1" the exit; a count
  // above two would mean the state without a hall also sent something.
  ASSERT_TRUE(hall().WaitForCopyData(2));
  const std::vector<json> told = hall().CopyData();
  ASSERT_EQ(told.size(), 2u) << "only the state started from the hall told it";
  EXPECT_EQ(told[0]["type"], 2);
  EXPECT_EQ(told[0]["text"], kLenovoHallToken);
  EXPECT_EQ(told[1]["type"], 1);
  EXPECT_EQ(told[1]["text"], "1");
}

TEST_F(LenovoStateTest, PayGoesToTheLibrarysCommandEntryAndPagesOfModeOneToItsWebWindow) {
  GameHallLenovoChannelState& state = LoggedIn();
  // Of the three Pay calls only the JSON with a non-empty url reaches ExecCommand; the empty url
  // and the text that is not JSON send nothing.
  state.Pay(R"({"url":"https://pay.lenovo.test/order?id=1&sum=6"})");
  state.Pay(R"({"url":""})");
  state.Pay("not JSON");
  // Mode 1 opens the page in the library's web window at 1200 by 850.
  state.OpenUrl(R"({"url":"https://game.lenovo.test/help"})", 1);

  const std::vector<json> commands = BrowserCalls("ExecCommand");
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0]["text"], "https://pay.lenovo.test/order?id=1&sum=6");
  const std::vector<json> windows = BrowserCalls("OpenWebWnd");
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_EQ(windows[0]["url"], "https://game.lenovo.test/help");
  EXPECT_EQ(windows[0]["width"], 1200);
  EXPECT_EQ(windows[0]["height"], 850);
}

TEST_F(LenovoStateTest, TheAntiAddictionNoticeLeavesTheLauncherRunning) {
  GameHallLenovoChannelState& state = LoggedIn();
  // Any non-null value works: the handle is only compared with the box's owner, never used as a
  // window.
  place.host.mainWnd = reinterpret_cast<HWND>(0x42);
  state.OnAntiAddictionExit();
  ASSERT_EQ(place.host.boxes.size(), 1u);
  const kit::ShownBox& notice = place.host.boxes[0];
  EXPECT_EQ(notice.title, L"Notice");
  EXPECT_EQ(notice.content, L"cause:由于防沉迷限制,10秒后游戏将退出!");
  EXPECT_EQ(notice.applyText, L"OK");
  EXPECT_EQ(notice.cancelText, L"");
  EXPECT_EQ(notice.skin, L"XML_MSGBOX");
  EXPECT_EQ(notice.owner, place.host.mainWnd);
  std::wstring unused;
  // Calls the box's callback as the OK press would; the empty exits list shows it ends nothing.
  notice.callback(L"", L"", unused, 0);
  EXPECT_TRUE(place.host.exits.empty());
}

// The library answers only after the login gave up and the state has gone: the answer is dropped.
TEST_F(LenovoStateTest, AnAnswerAfterTheStateHasGoneIsDropped) {
  // The reply comes after 1000 ms while Init waits only 100 ms, so Init fails and the state is
  // destroyed at the end of the block before the reply arrives.
  const std::string folder = Sdk("late", LenovoScript({{{"afterMs", 1000}, {"reply", json::parse(kLenovoSuccess)}}}));
  {
    GameHallLenovoChannelState state(place.Parts());
    state.UseCommandLine(L"dv.exe");
    state.UseWebLogin(webLogin);
    state.UseSdk(Utf8ToWide(folder + "/PCGameSDK.dll"), std::chrono::milliseconds(100));
    EXPECT_FALSE(state.Init(nullptr, config));
    state.Uninit();
  }
  // Waits for the library to record its Reply event, which happens only after the state has gone.
  ASSERT_TRUE(kit::WaitUntil([&] {
    for (const json& line : kit::LenovoSdkRecord(folder)) {
      if (line.value("event", "") == "Reply") return true;
    }
    return false;
  }));
  for (const json& line : kit::LenovoSdkRecord(folder)) {
    if (line.value("event", "") != "Reply") continue;
    // Every recorded Reply line must carry a true result even though no state is left to take it.
    EXPECT_EQ(line["result"], true);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
