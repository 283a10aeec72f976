// The mobile-game channel's state: what it inherits runs as the common suite; here, the login
// page's commands against the services stand-in as a real process (account and anti-addiction
// services, each checking its sign), the session and caches they leave, and the local commands.
#include "channels/home/mobile_game/mobile_game_channel_state.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "UIlib.h"
#include "channels/home/mobile_game/mobile_game_settings.h"
#include "kit/channel_state_world.h"
#include "kit/common_channel_state_suite.h"
#include "kit/message_pump.h"
#include "kit/services_process.h"
#include "mobile_game_page_answers.h"
#include "support/system/device_id.h"
#include "support/text/text_conversion.h"

namespace kit {
// Runs the shared typed suite of inherited channel behaviour against MobileGameChannelState.
INSTANTIATE_TYPED_TEST_SUITE_P(MobileGame, InheritedChannelBehaviour, GAMELAUNCHER::MobileGameChannelState);
}  // namespace kit

namespace {

using GAMELAUNCHER::MobileGameChannelState;

// Builds a status-0 login reply whose session id and token derive from the uuid, so uuid "u1"
// gives "SID-u1" and "TOKEN-u1". Later tests look for these values in the config and in the verify
// form.
std::string LoginReplyFor(const std::string& uuid, const std::string& sessionKey) {
  return nlohmann::json{{"status", 0},
                        {"data",
                         {{"uuid", uuid},
                          {"sessionId", "SID-" + uuid},
                          {"sessionKey", sessionKey},
                          {"token", "TOKEN-" + uuid},
                          {"username", "player"},
                          {"loginTs", "1700000000123"}}}}
      .dump();
}

// check: the services' sign check of the route ("formSign" or "tailSign"), none without a key.
nlohmann::json Route(const std::string& path, const std::string& check, const std::string& key,
                     const std::vector<std::string>& bodies) {
  // Each body becomes one reply, answered in the order given.
  nlohmann::json replies = nlohmann::json::array();
  for (const std::string& body : bodies) replies.push_back({{"body", body}});
  nlohmann::json route{{"method", "POST"}, {"path", path}, {"replies", replies}};
  // A check is added only for a non-empty key, so Route("/V4s/config", "formSign", "", ...)
  // accepts unsigned forms.
  if (!key.empty()) route[check] = {{"key", key}};
  return route;
}

// The password login's anti-addiction query comes a few milliseconds after the QR code's reply,
// whose poll queries first 3 s later: so held, its answer lands with the poll's.
constexpr int kHeldAntiAddictionMs = 2990;

// An is_fcm of 1 leads to the minor refusal in AMinorAtThisHourGetsTheRefusalAndNoCache; 0 lets
// the login through.
std::string FcmReply(int isFcm) {
  return nlohmann::json{{"code", "30100"}, {"data", {{{"is_fcm", isFcm}}}}}.dump();
}

class MobileGameStateTest : public testing::Test {
 protected:
  // The host's work folder is the launcher's exe folder, so files the state resolves through the
  // host land beside the cache.
  MobileGameStateTest() {
    place.WriteCustomData("{}");
    place.host.workDir = GAMELAUNCHER::Utf8ToWide(place.exeDir());
  }

  // Starts the state over the services with these routes, the services' refusal last.
  void Start(nlohmann::json routes) {
    // The catch-all "/" prefix comes after the specific routes, so a POST that none of them takes
    // gets the status-9 "bad sign" body.
    routes.push_back({{"method", "POST"}, {"prefix", "/"}, {"replies", {{{"body", "{\"status\":9,\"desc\":\"bad sign\"}"}}}}});
    // Each Start runs a new services process with exactly these routes.
    services = std::make_unique<kit::ServicesProcess>(place.world.root(), nlohmann::json{{"routes", routes}}.dump());
    config->brandSdkUrl = services->url();
    config->brandSdkAppId = "APPID";
    config->brandSdkAppKey = "APPKEY";
    config->antiAddictUrl = services->url("/");
    config->accSystemId = "7";
    config->deviceId = "DEVICE";
    config->gameId = "1001";
    config->opId = "3281";
    // The state is built only after every config field is set, so Init sees the services'
    // addresses.
    state = std::make_unique<MobileGameChannelState>(place.Parts());
    ASSERT_TRUE(state->Init(nullptr, config));
  }

  std::vector<kit::ServicesRequest> RequestsTo(const std::string& path) const {
    std::vector<kit::ServicesRequest> found;
    for (const kit::ServicesRequest& request : services->requests()) {
      if (request.path == path) found.push_back(request);
    }
    return found;
  }

  // One enciphered session record per account, in cache/<uuid>/USER_INFO.
  std::string CacheFile(const std::string& uuid) const { return place.exeDir() + "cache/" + uuid + "/USER_INFO"; }

  // Sends the command and waits for its answer.
  std::string Ask(const std::string& command, const std::string& arguments) {
    // If no answer arrives, the expectation fails and names the command. The last answer taken is
    // returned, or "" if there is none.
    kit::MobileGamePageAnswers page;
    state->OnJsCommand(command, arguments, page.Reply());
    EXPECT_TRUE(page.WaitFor(1)) << command;
    const std::vector<std::string> answers = page.Taken();
    return answers.empty() ? "" : answers.back();
  }

  kit::ChannelStateWorld place;
  std::shared_ptr<GAMELAUNCHER::GameConfig> config = std::make_shared<GAMELAUNCHER::GameConfig>();
  std::unique_ptr<kit::ServicesProcess> services;
  std::unique_ptr<MobileGameChannelState> state;  // after the services: its worker ends first
};

TEST_F(MobileGameStateTest, APasswordLoginTheServicesAllowBecomesTheSessionAndTheCache) {
  Start({Route("/V4s/login", "formSign", "APPKEY", {LoginReplyFor("u1", "SK1")}),
         Route("/fcm/v2/get/info", "tailSign", GAMELAUNCHER::kMobileGameAntiAddictionKey, {FcmReply(0)})});
  const std::string answer = Ask("onLogin", R"({"username":"player","password":"secret-pw"})");
  EXPECT_EQ(answer, LoginReplyFor("u1", "SK1"));
  ASSERT_EQ(RequestsTo("/fcm/v2/get/info").size(), 1u) << "signed, so answered at the first call";
  const std::string fcmBody = RequestsTo("/fcm/v2/get/info")[0].body;
  // The account is accSystemId joined to the uuid, "7" and "u1" giving "7_u1". rfind at position 0
  // checks only the prefix, because the timeline value changes with each run.
  EXPECT_EQ(fcmBody.rfind("account=7_u1&app_id=QLKIT&device_id=DEVICE&game_id=1001&timeline=", 0), 0u) << fcmBody;
  const GAMELAUNCHER::MobileGameSession session = state->session();
  EXPECT_EQ(session.uuid, "u1");
  EXPECT_EQ(session.sequence, "1");
  EXPECT_EQ(config->userId.Get(), "u1");
  EXPECT_EQ(config->brandSdkToken.Get(), "TOKEN-u1");
  EXPECT_TRUE(std::filesystem::exists(CacheFile("u1")));
  EXPECT_EQ(kit::ReadFile(CacheFile("u1")).find("SK1"), std::string::npos) << "enciphered";

  // The second login reads the first one's cached record, so the sequence goes from 1 to 2.
  EXPECT_EQ(Ask("onLogin", R"({"username":"player","password":"secret-pw"})"), LoginReplyFor("u1", "SK1"));
  EXPECT_EQ(state->session().sequence, "2") << "the second login counts on from the cache";
}

TEST_F(MobileGameStateTest, AMinorAtThisHourGetsTheRefusalAndNoCache) {
  Start({Route("/V4s/login", "formSign", "APPKEY", {LoginReplyFor("u1", "SK1")}),
         Route("/fcm/v2/get/info", "tailSign", GAMELAUNCHER::kMobileGameAntiAddictionKey, {FcmReply(1)})});
  const std::string answer = Ask("onLogin", R"({"username":"kid","password":"pw"})");
  EXPECT_EQ(answer, GAMELAUNCHER::kMobileGameMinorReply);
  EXPECT_EQ(answer.size(), 74u) << "the refusal goes to the page in UTF-8";
  // The refusal leaves no session and writes no account folder.
  EXPECT_TRUE(state->session().uuid.empty());
  EXPECT_FALSE(std::filesystem::exists(place.exeDir() + "cache/u1"));
}

TEST_F(MobileGameStateTest, RepliesThatAreNoLoginChangeNothing) {
  // The replies are a uuid that climbs out of the cache, text that is no JSON, a status given as a
  // string, and data without a uuid. The route answers them in this order, one per login.
  const std::string refusals[] = {
      LoginReplyFor("../x", "SK"),
      "not json",
      R"({"status":"0","data":{"uuid":"u2"}})",
      R"({"status":0,"data":{"token":"t"}})",
  };
  nlohmann::json routes = nlohmann::json::array();
  routes.push_back(Route("/V4s/login", "formSign", "APPKEY",
                         std::vector<std::string>(std::begin(refusals), std::end(refusals))));
  Start(routes);
  for (const std::string& refusal : refusals) {
    EXPECT_EQ(Ask("onLogin", "{}"), refusal);
    EXPECT_TRUE(state->session().uuid.empty()) << refusal;
  }
  EXPECT_TRUE(RequestsTo("/fcm/v2/get/info").empty());
  // "../x" taken under cache/ would resolve to exeDir + "x", so that file must not exist.
  EXPECT_FALSE(std::filesystem::exists(place.exeDir() + "x"));
  EXPECT_FALSE(std::filesystem::exists(place.exeDir() + "cache/u2"));
  // The fixture's config starts with an empty user id, and none of these replies may fill it.
  EXPECT_TRUE(config->userId.Get().empty());
}

// The verify route checks its sign with "SK1", the session key the first login cached, so only a
// state that reads the cache is answered there.
TEST_F(MobileGameStateTest, TheSessionReLoginSignsWithTheCachedKeyAndCountsOn) {
  Start({Route("/V4s/login", "formSign", "APPKEY", {LoginReplyFor("u1", "SK1")}),
         Route("/V4s/verify", "formSign", "SK1", {LoginReplyFor("u1", "")}),
         Route("/fcm/v2/get/info", "tailSign", GAMELAUNCHER::kMobileGameAntiAddictionKey, {FcmReply(0)})});
  Ask("onLogin", R"({"username":"player","password":"pw"})");
  state.reset();  // the next start of the launcher
  // The new state shares the same place and config, so only the disk cache carries the session
  // over.
  state = std::make_unique<MobileGameChannelState>(place.Parts());
  ASSERT_TRUE(state->Init(nullptr, config));
  EXPECT_EQ(Ask("onSmallLogin", ""), LoginReplyFor("u1", ""));
  const std::vector<kit::ServicesRequest> verifies = RequestsTo("/V4s/verify");
  ASSERT_EQ(verifies.size(), 1u);
  EXPECT_EQ(kit::MobileGameFormField(verifies[0].body, "sessionId"), "SID-u1");
  // The form carries the cached sequence "1"; the state then counts on to "2".
  EXPECT_EQ(kit::MobileGameFormField(verifies[0].body, "sequence"), "1");
  EXPECT_EQ(state->session().sequence, "2");
  EXPECT_EQ(state->session().sessionKey, "SK1") << "a reply without a key keeps the cached one";
}

// The first user-type reply is "oops": it goes back to the page as it is, and no code is sent. The
// second reply, type 0, leads to sendCode.
TEST_F(MobileGameStateTest, ThePhoneCodeChainStopsAtAReplyThatIsNoSuccess) {
  Start({Route("/V4s/getUserTypeByMobile", "formSign", "APPKEY", {"oops", R"({"status":0,"data":{"type":0}})"}),
         Route("/V4s/sendCode", "formSign", "APPKEY", {R"({"status":0})"})});
  EXPECT_EQ(Ask("onGetMobileCode", R"({"phonenum":"13800000000"})"), "oops");
  EXPECT_TRUE(RequestsTo("/V4s/sendCode").empty());
  EXPECT_EQ(Ask("onGetMobileCode", R"({"phonenum":"13800000000"})"), R"({"status":0})");
  const std::vector<kit::ServicesRequest> sent = RequestsTo("/V4s/sendCode");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(kit::MobileGameFormField(sent[0].body, "type"), "1") << "a new player gets the registration code";
  EXPECT_EQ(kit::MobileGameFormField(sent[0].body, "mobile"), "13800000000");
}

// The chain runs from the user-type query through sendCode, checkCode and register, then to a
// password login with the registered name.
TEST_F(MobileGameStateTest, APhoneRegistrationLogsInWithTheDigestOfItsPassword) {
  Start({Route("/V4s/getUserTypeByMobile", "formSign", "APPKEY", {R"({"status":0,"data":{"type":0}})"}),
         Route("/V4s/sendCode", "formSign", "APPKEY", {R"({"status":0})"}),
         Route("/V4s/checkCode", "formSign", "APPKEY", {R"({"status":0,"data":{"mobile_code_key":"MCK"}})"}),
         Route("/V4s/register", "formSign", "APPKEY",
               {R"({"status":0,"data":{"username":"p\"1","password":"pw1"}})"}),
         Route("/V4s/login", "formSign", "APPKEY", {LoginReplyFor("u3", "SK3")}),
         Route("/fcm/v2/get/info", "tailSign", GAMELAUNCHER::kMobileGameAntiAddictionKey, {FcmReply(0)})});
  Ask("onGetMobileCode", R"({"phonenum":"138"})");
  EXPECT_EQ(Ask("onPhoneLogin", R"({"phonenum":"138","mobilecode":"4242"})"), LoginReplyFor("u3", "SK3"));
  const std::vector<kit::ServicesRequest> registered = RequestsTo("/V4s/register");
  ASSERT_EQ(registered.size(), 1u);
  // Registration carries the mobile_code_key that checkCode returned.
  EXPECT_EQ(kit::MobileGameFormField(registered[0].body, "mobile_code_key"), "MCK");
  const std::vector<kit::ServicesRequest> logins = RequestsTo("/V4s/login");
  ASSERT_EQ(logins.size(), 1u);
  EXPECT_EQ(kit::MobileGameFormField(logins[0].body, "username"), "p\"1") << "a quote in the name stays one value";
  // The password in the login form is the MD5 hex digest of the registered "pw1", not the plain
  // text.
  EXPECT_EQ(kit::MobileGameFormField(logins[0].body, "password"), GAMELAUNCHER::Md5Hex("pw1"));
}

// Six commands are sent: one in all lower case, one with a string autologin, and onOpenNewWeb with
// a width that is no number and a height beyond a 32-bit int. Only three answers are expected, in
// this order.
TEST_F(MobileGameStateTest, LocalCommandsAnswerAtOnce) {
  Start(nlohmann::json::array());
  // hardConfig.ini is written after Start, so the auto-login commands read it at the time they
  // run.
  place.world.WriteFile("inst/app/hardConfig.ini", "[LoginInfo]\nautoLogin=No\n");
  kit::MobileGamePageAnswers page;
  state->OnJsCommand("onGetAutoLoginStatus", "", page.Reply());
  state->OnJsCommand("onsetautologinstatus", R"({"autologin":0})", page.Reply());
  state->OnJsCommand("onSetAutoLoginStatus", R"({"autologin":"1"})", page.Reply());
  state->OnJsCommand("onGetAutoLoginStatus", "", page.Reply());
  state->OnJsCommand("onLogout", "", page.Reply());
  state->OnJsCommand("onOpenNewWeb", R"({"url":"http://a","width":"wide","height":"99999999999"})", page.Reply());
  EXPECT_EQ(page.Taken(), (std::vector<std::string>{R"({"auto_login":1,"status":0})", R"({"auto_login":0,"status":0})",
                                                     "{\"desc\":\"\\u6210\\u529f\",\"status\":0}\n"}))
      << "texts beyond ASCII go to the page escaped, as the launcher writes every JSON text";
}

TEST_F(MobileGameStateTest, TheResourcesCarryTheImagesAsDataAndTheConfiguredAddresses) {
  Start(nlohmann::json::array());
  // The three bytes "PNG" encode in base64 as "UE5H", the data-URL payload checked below.
  place.world.WriteFile("inst/app/res/img/logo.png", "PNG");
  config->gameName = "Game";
  config->brandSdkPrivacyPolicy = "https://privacy";
  const std::string text = Ask("onGetResources", "");
  // The text is checked before parsing because parsing would hide the indentation and member
  // order.
  EXPECT_EQ(text.rfind("{\n   \"data\" : {\n      \"game_name\" : \"Game\"\n   },", 0), 0u)
      << "three-blank indentation, members in key order: " << text;
  const nlohmann::json resources = nlohmann::json::parse(text);
  EXPECT_EQ(resources["img"]["dravo_logo"], "data:image/png;base64,UE5H");
  // No background image is written, so that entry must be an empty string.
  EXPECT_EQ(resources["img"]["background"], "") << "a missing image is empty";
  EXPECT_EQ(resources["data"]["game_name"], "Game");
  EXPECT_EQ(resources["url"]["privacy_policy"], "https://privacy");
}

TEST_F(MobileGameStateTest, TheUpdateProbeAnswersByTheVersionService) {
  nlohmann::json routes = nlohmann::json::array();
  // This route answers only requests whose v query is "x"; any other query goes to the next route,
  // which replies in order.
  routes.push_back({{"method", "GET"}, {"path", "/client/update"}, {"query", {{"v", "x"}}}, {"replies", {{{"body", "{}"}}}}});
  routes.push_back({{"method", "GET"},
                    {"path", "/client/update"},
                    {"replies",
                     {{{"body", R"({"code":0,"data":{"interior_version":"105","increment_files":[]}})"}},
                      {{"body", R"({"code":0,"data":{"interior_version":"105","increment_files":[{"a":1}]}})"}},
                      {{"body", R"({"code":0,"data":{"interior_version":true}})"}}}}});
  Start(routes);
  // The update URL is set after Init; the probe still uses it, because the state reads the shared
  // config when asked.
  config->updateQueryUrl = services->url("/client/update");
  EXPECT_EQ(Ask("onIntoGameStatus", ""), "{\"status\":\"download_game\"}\n");
  // verCode changes between asks, so the same reply of interior version 105 is compared first
  // against the default and then against 105.
  config->verCode = 105;
  EXPECT_EQ(Ask("onIntoGameStatus", ""), "{\"status\":\"into_game\"}\n");
  EXPECT_EQ(Ask("onIntoGameStatus", ""), "{\"status\":\"update_game\"}\n");
  EXPECT_EQ(Ask("onIntoGameStatus", ""), "{\"status\":\"update_game\"}\n") << "a boolean version counts as 0";
}

TEST_F(MobileGameStateTest, TheConfigurationReplyGivesTheChargeAddress) {
  // An empty key means the config route checks no sign. Its first gameChargeUrl entry has the
  // number 5 as its value, and the state has to skip it for the string.
  Start({Route("/V4s/config", "formSign", "", 
               {R"({"data":[{"key":"gameChargeUrl","value":5},{"key":"gameChargeUrl","value":"https://pay/?a=1"}]})"})});
  // No reply is given, since onIntoGame answers nothing; the charge address is awaited by pumping
  // messages.
  state->OnJsCommand("onIntoGame", "", nullptr);
  EXPECT_TRUE(kit::PumpUntil([&] { return state->chargeUrl() == "https://pay/?a=1"; }));
  // Going into the game creates the main window exactly once.
  EXPECT_EQ(place.host.Count("CreateMainWnd"), 1);
}

TEST_F(MobileGameStateTest, AQrLoginAnswersTheCodeThenTheConfirmedLogin) {
  const std::string index = R"({"status":0,"data":{"qrcode_id":"QR-7","qrcode":{"png":"p"}}})";
  Start({Route("/qr/index", "formSign", "APPKEY", {index}),
         Route("/qr/check", "formSign", "APPKEY", {R"({"status":1})", LoginReplyFor("u9", "SK9")})});
  kit::MobileGamePageAnswers page;
  state->OnJsCommand("onQRCodeRequest", "", page.Reply());
  ASSERT_TRUE(page.WaitFor(2));
  const std::vector<std::string> answers = page.Taken();
  EXPECT_EQ(answers[0], index);
  const nlohmann::json confirmed = nlohmann::json::parse(answers[1]);
  // The confirmed answer is the login reply with qr_check_ret 1 added.
  EXPECT_EQ(confirmed["qr_check_ret"], 1);
  EXPECT_EQ(confirmed["data"]["uuid"], "u9");
  EXPECT_EQ(state->session().uuid, "u9");
  const std::vector<kit::ServicesRequest> checks = RequestsTo("/qr/check");
  ASSERT_EQ(checks.size(), 2u);
  EXPECT_EQ(kit::MobileGameFormField(checks[0].body, "id"), "QR-7");
  // Each poll sends the code id from the index reply and scan_type "login".
  EXPECT_EQ(kit::MobileGameFormField(checks[0].body, "scan_type"), "login");
}

// A QR login and a password login whose replies land together: both accounts join the list. The
// accounts of earlier players make the list slow to rewrite, and the anti-addiction answer is held
// until the poll's first query (3 s after the code) has its confirmation, so the two logins would
// rewrite the list at the same time if they ran on their own threads.
TEST_F(MobileGameStateTest, AQrLoginAndAPasswordLoginLandingTogetherBothJoinTheAccountList) {
  constexpr int kEarlierAccounts = 6000;
  nlohmann::json earlier = nlohmann::json::array();
  for (int i = 0; i < kEarlierAccounts; ++i) {
    earlier.push_back({{"uuid", "earlier" + std::to_string(i)}, {"username", "player"}, {"logints", 1700000000}});
  }
  // The earlier list is written with three-space indentation, the layout of the account list's own
  // file.
  place.world.WriteFile("inst/app/cache/USER_INFO_ACCOUNTDATA", earlier.dump(3));
  nlohmann::json heldFcm = Route("/fcm/v2/get/info", "tailSign", GAMELAUNCHER::kMobileGameAntiAddictionKey, {FcmReply(0)});
  // Only the anti-addiction reply is held, so the password login finishes at about the moment the
  // QR poll's first check confirms its login.
  heldFcm["replies"][0]["delayMs"] = kHeldAntiAddictionMs;
  Start({Route("/qr/index", "formSign", "APPKEY", {R"({"status":0,"data":{"qrcode_id":"QR-1"}})"}),
         Route("/qr/check", "formSign", "APPKEY", {LoginReplyFor("byqr", "SKQ")}),
         Route("/V4s/login", "formSign", "APPKEY", {LoginReplyFor("bypassword", "SKP")}), heldFcm});
  kit::MobileGamePageAnswers qrPage;
  kit::MobileGamePageAnswers passwordPage;
  state->OnJsCommand("onQRCodeRequest", "", qrPage.Reply());
  state->OnJsCommand("onLogin", R"({"username":"player","password":"pw"})", passwordPage.Reply());
  ASSERT_TRUE(qrPage.WaitFor(2));
  ASSERT_TRUE(passwordPage.WaitFor(1));

  std::vector<std::string> listed;
  for (const nlohmann::json& entry :
       nlohmann::json::parse(kit::ReadFile(place.exeDir() + "cache/USER_INFO_ACCOUNTDATA"))) {
    listed.push_back(entry.value("uuid", ""));
  }
  // 6000 earlier entries plus the two new ones give 6002; if one login's rewrite overwrote the
  // other's, one uuid would be missing.
  EXPECT_EQ(listed.size(), static_cast<size_t>(kEarlierAccounts + 2));
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "byqr"), 1) << "the QR login's account";
  EXPECT_EQ(std::count(listed.begin(), listed.end(), "bypassword"), 1) << "the password login's account";
}

TEST_F(MobileGameStateTest, AStoppedQrLoginAnswersNothingMore) {
  Start({Route("/qr/index", "formSign", "APPKEY", {R"({"status":0,"data":{"qrcode_id":"QR-8"}})"}),
         Route("/qr/check", "formSign", "APPKEY", {R"({"status":1})"})});
  kit::MobileGamePageAnswers page;
  state->OnJsCommand("onQRCodeRequest", "", page.Reply());
  ASSERT_TRUE(page.WaitFor(1));
  // The test waits until the poll has sent at least one check, so the stop lands while polling is
  // under way.
  ASSERT_TRUE(kit::WaitUntil([&] { return !RequestsTo("/qr/check").empty(); }, std::chrono::seconds(30)));
  EXPECT_FALSE(state->SetStopFlag(true));
  // Destroying the state joins the polls, so any late answer would be taken before the count
  // below.
  state.reset();  // every poll joined
  // Only the code's own answer reached the page; the status-1 checks produce none.
  EXPECT_EQ(page.Taken().size(), 1u);
}

// "onSet" opens the settings window, once while it is open; it names the game's folder by the
// launcher's install folder.
TEST_F(MobileGameStateTest, TheSettingsWindowOpensOnceWhileItIsOpen) {
  Start({});
  // Looks up open windows by their window class, so the test counts windows whatever owns them.
  auto settingsWindows = [] { return DuiLib::Inspect::WindowsOfClass(L"WangYouWindowSet"); };
  state->OnJsCommand("onSet", "", nullptr);
  state->OnJsCommand("onSet", "", nullptr);
  const std::vector<HWND> opened = settingsWindows();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_TRUE(IsWindowVisible(opened[0]));
  EXPECT_EQ(GetWindow(opened[0], GW_OWNER), nullptr) << "the window has no parent";
  // WM_CLOSE closes the window; pumping runs until none of that class is left.
  SendMessageW(opened[0], WM_CLOSE, 0, 0);
  EXPECT_TRUE(kit::PumpUntil([&] { return settingsWindows().empty(); }));
  state->OnJsCommand("onSet", "", nullptr);
  EXPECT_EQ(settingsWindows().size(), 1u) << "a closed window is replaced";
}

// The launcher's parent folder names the install folder only when it extends "dvgame_" + sguid;
// then the start fixes the game's install path in hardConfig.ini, once.
TEST(MobileGameInstallFolder, OnlyAParentFolderThatExtendsTheGamesNameFixesTheInstallPath) {
  // "dvgame_S7_1" extends "dvgame_" + "S7"; "dvgame_S7" has nothing after the name, "dvgame_s7_1"
  // differs only in case, and "launcher" shares nothing. So only the first case is accepted.
  const struct {
    const char* parent;
    bool accepted;
  } cases[] = {{"dvgame_S7_1", true}, {"dvgame_S7", false}, {"dvgame_s7_1", false}, {"launcher", false}};
  for (const auto& c : cases) {
    kit::ChannelStateWorld place;
    // The exe folder is <parent>/app/, so the parent folder is the one judged.
    const std::string exeDir = place.world.Path(std::string(c.parent) + "/app") + "/";
    place.world.WriteFile(std::string(c.parent) + "/app/res/data/custom.dat", "{}");
    place.host.workDir = GAMELAUNCHER::Utf8ToWide(exeDir);
    GAMELAUNCHER::CommonChannelParts parts = place.Parts();
    parts.exeDir = GAMELAUNCHER::Utf8ToWide(exeDir);
    auto config = std::make_shared<GAMELAUNCHER::GameConfig>();
    config->sguid = "S7";
    {
      // The state lives only inside this block, so it is destroyed before hardConfig.ini is read.
      MobileGameChannelState state(parts);
      ASSERT_TRUE(state.Init(nullptr, config)) << c.parent;
    }
    const std::string settings = exeDir + "hardConfig.ini";
    if (!c.accepted) {
      EXPECT_FALSE(std::filesystem::exists(settings)) << c.parent;
      continue;
    }
    const std::string kept = kit::ReadFile(settings);
    EXPECT_NE(kept.find("game_install_path="), std::string::npos) << kept;
    // The fixed install path is the game folder beside app, under the accepted parent.
    EXPECT_NE(kept.find("/dvgame_S7_1/game/"), std::string::npos) << kept;
  }
}

}  // namespace
