// The GuangFan channel's state: what it inherits runs as the common suite; here, its login in the
// IE login window played from a timer, the code exchange against the services stand-in as a real
// process, the game parameters, the action and the game's payments.
#include "channels/halls/guangfan/guangfan_channel_state.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "UIlib.h"
#include "channels/halls/guangfan/guangfan_settings.h"
#include "core/app/app/exit_codes.h"
#include "kit/common_channel_state_suite.h"
#include "kit/init_data.h"
#include "kit/message_pump.h"
#include "kit/plain_window.h"
#include "kit/services_process.h"
#include "kit/timer_steps.h"
#include "support/text/text_conversion.h"

namespace {

namespace Inspect = DuiLib::Inspect;

// The login frame, once its page window shows over it.
HWND ShownGuangFanFrame() {
  // Requires exactly two windows of the login class and takes the first as the frame and the
  // second as the page. One window, three windows or a hidden second window all give nullptr, so a
  // step that checks this finds nothing until the page is visible.
  const std::vector<HWND> windows = Inspect::WindowsOfClass(GAMELAUNCHER::kGuangFanLoginClass);
  return windows.size() == 2 && IsWindowVisible(windows[1]) ? windows[0] : nullptr;
}

HWND ShownGuangFanPage() {
  // Reads the class list a second time and returns its second entry only when the frame check
  // passed, so this is nullptr whenever ShownGuangFanFrame is.
  return ShownGuangFanFrame() != nullptr ? Inspect::WindowsOfClass(GAMELAUNCHER::kGuangFanLoginClass)[1] : nullptr;
}

// The person closes the login window from the system menu: no login, but no refusal either.
bool CloseGuangFanLoginFromTheSystemMenu() {
  // Returns false while no frame is shown or the post fails. Because PostMessageW only queues the
  // close, the login window handles it in its own message loop after this step has returned.
  const HWND frame = ShownGuangFanFrame();
  return frame != nullptr && PostMessageW(frame, WM_SYSCOMMAND, SC_CLOSE, 0) != FALSE;
}

}  // namespace

namespace kit {

// Lets the common suite run this state. Init closes the login from the system menu, so the
// inherited tests see a state that started without a login. person is declared before the call, so
// its step is scheduled for the whole of Init, while the login window is up.
template <>
struct ChannelStateStart<GAMELAUNCHER::GameHallGuangFanChannelState> {
  static constexpr bool readsVisible = true;
  static bool Init(GAMELAUNCHER::GameHallGuangFanChannelState& state,
                   std::shared_ptr<GAMELAUNCHER::GameConfig> config) {
    TimerSteps person({CloseGuangFanLoginFromTheSystemMenu});
    return state.Init(nullptr, std::move(config));
  }
};

// Instantiates every inherited test for this state under the GuangFan prefix.
INSTANTIATE_TYPED_TEST_SUITE_P(GuangFan, InheritedChannelBehaviour, GAMELAUNCHER::GameHallGuangFanChannelState);

}  // namespace kit

namespace GAMELAUNCHER {
namespace {

using Json = nlohmann::json;

constexpr char kStateToken[] = "GF-STATE-TOKEN-5d1";
constexpr char kStateAccount[] = "gf_state_player";

// The account sits at loginResultJson.logininfo.account. The landing test expects that value as
// both user_id and sw_account, and expects the whole object back as sw_msg.
const Json kStateLoginData = {{"loginResultJson", {{"logininfo", {{"account", kStateAccount}}}}}};

Json StateExchangeRoute(const std::string& code, const Json& body) {
  return {{"method", "GET"},
          {"path", "/micro-login"},
          {"query", {{"code", code}}},
          {"replies", Json::array({{{"body", body.dump()}}})}};
}

// Makes a person's step. It fires DocumentComplete on the page's ActiveXIE control with address
// converted to UTF-16, and returns false while no page is shown or the fire fails.
std::function<bool()> LandOn(const std::string& address) {
  return [address] {
    const HWND page = ShownGuangFanPage();
    return page != nullptr && Inspect::FireDocumentComplete(page, L"ActiveXIE", Utf8ToWide(address).c_str());
  };
}

class GuangFanStateTest : public testing::Test {
 protected:
  GuangFanStateTest() {
    place.WriteCustomData("{}");
    kit::WriteGfChannel(place.exeDir(), GuangFanLoginPrefix() + "?from=launcher");
    const Json routes = Json::array({
        StateExchangeRoute("good", {{"code", 0}, {"data", {{"token", kStateToken}, {"login_data", kStateLoginData}}}}),
        StateExchangeRoute("textcode", {{"code", "0"}, {"data", {{"login_data", kStateLoginData}}}}),
    });
    services = std::make_unique<kit::ServicesProcess>(place.world.root(), Json{{"routes", routes}}.dump());
    config->mainDomain = services->url("/");
    config->opId = kGuangFanChannelId;
  }
  // SetLauncherWnd(nullptr) runs before Uninit.
  ~GuangFanStateTest() override {
    state.SetLauncherWnd(nullptr);
    state.Uninit();
  }

  // Init with the person's steps in the login window.
  bool InitWith(std::vector<std::function<bool()>> steps) {
    // The steps object lives across Init, so its steps play while Init's login window is up.
    // Afterwards every step must have run and no window of the login class may remain.
    kit::TimerSteps person(std::move(steps));
    const bool ok = state.Init(nullptr, config);
    EXPECT_TRUE(person.done());
    EXPECT_TRUE(Inspect::WindowsOfClass(kGuangFanLoginClass).empty());
    return ok;
  }

  // Members initialise in declaration order, so place exists before state is built from
  // place.Parts().
  kit::ChannelStateWorld place;
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  std::unique_ptr<kit::ServicesProcess> services;
  GameHallGuangFanChannelState state{place.Parts()};
};

TEST_F(GuangFanStateTest, ALandingCodeExchangedGivesTheGameItsAccountAndStartsTheProgram) {
  // The first landing is the launcher's own address with no code, so it starts no exchange. The
  // second carries code=good, and that exchange stores the token and account.
  ASSERT_TRUE(InitWith(
      {LandOn(GuangFanLoginPrefix() + "?from=launcher"), LandOn(GuangFanLoginPrefix() + "?code=good&state=1")}));
  EXPECT_EQ(config->bintangUrl, GuangFanLoginPrefix() + "?from=launcher");
  EXPECT_EQ(place.host.exitCode, kExitUnset);

  // The parameters are read from what the good exchange stored.
  const Json params = Json::parse(state.BuildGameParams());
  EXPECT_EQ(params.value("user_id", ""), kStateAccount);
  EXPECT_EQ(params.value("sw_account", ""), kStateAccount);
  EXPECT_EQ(params.value("dravo_sdk_token", ""), kStateToken);
  EXPECT_EQ(Json::parse(params.value("sw_msg", "")), kStateLoginData);
  EXPECT_EQ(params.value("op_id", ""), kGuangFanChannelId);
  EXPECT_FALSE(params.contains("user_key"));

  // The action reports hardware info and then starts the program, in that order.
  state.OnAction();
  EXPECT_EQ(place.host.calls, (std::vector<std::string>{"ReportHardwareInfo", "StartProgram"}));
}

TEST_F(GuangFanStateTest, ThePersonWhoClosesTheLoginIsRefusedWith159) {
  // Clicking closeBtn, unlike the system-menu close, refuses the login and shows no box.
  ASSERT_FALSE(
      InitWith({[] { return ShownGuangFanFrame() != nullptr && Inspect::Click(ShownGuangFanFrame(), L"closeBtn"); }}));
  EXPECT_EQ(place.host.exitCode, kExitWebLoginRefused);
  EXPECT_TRUE(place.host.boxes.empty());
}

TEST_F(GuangFanStateTest, AFailedExchangeShowsTheFailureBoxAndRefuses) {
  // A code sent as the text "0" is not taken as success, so the exchange fails and a single modal
  // message box with no cancel text is shown.
  ASSERT_FALSE(InitWith({LandOn(GuangFanLoginPrefix() + "?code=textcode")}));
  EXPECT_EQ(place.host.exitCode, kExitWebLoginRefused);
  ASSERT_EQ(place.host.boxes.size(), 1u);
  const kit::ShownBox& box = place.host.boxes[0];
  EXPECT_TRUE(box.modal);
  EXPECT_EQ(box.skin, L"XML_MSGBOX");
  EXPECT_EQ(box.title, L"警告");
  EXPECT_EQ(box.content, L"账号登录失败...");
  EXPECT_EQ(box.cancelText, L"");
}

TEST_F(GuangFanStateTest, WithoutALoginTheActionRetriesAndPaymentsAreIgnored) {
  ASSERT_TRUE(InitWith({LandOn(GuangFanLoginPrefix() + "?x=1"), CloseGuangFanLoginFromTheSystemMenu}));
  EXPECT_EQ(place.host.exitCode, kExitUnset);
  EXPECT_TRUE(services->requests().empty()) << "no code, no exchange";

  // With no login, Pay opens no pay window and OnAction makes no host call.
  state.Pay(R"({"url":"https://pay.example/order"})");
  EXPECT_TRUE(Inspect::WindowsOfClass(kGuangFanPayClass).empty());
  state.OnAction();
  EXPECT_TRUE(place.host.calls.empty());
}

// Each payment opens a window of its own: the hall's pay window, framed, 700 x 500, owned by the
// game's window and centred on it, with its page (a web page only).
TEST_F(GuangFanStateTest, APaymentAfterTheLoginOpensItsPageOverTheGame) {
  ASSERT_TRUE(InitWith({LandOn(GuangFanLoginPrefix() + "?code=good")}));
  // This game window is 200 x 100 at (600, 400), so its centre is (600 + 200 / 2, 400 + 100 / 2) =
  // (700, 450). A 700 x 500 pay window centred there has the same midpoint.
  place.host.gameWnd = kit::CreatePlainWindow(WS_POPUP, 600, 400, 200, 100);
  state.Pay(R"({"url":"https://pay.example/order?id=3"})");
  // Of the four payments, the empty address still opens a window whose page is empty, and the file
  // address opens none, so three windows are expected.
  state.Pay(R"({"url":""})");
  state.Pay(R"({"url":"file:///etc/passwd"})");
  state.Pay(R"({"url":"https://pay.example/order?id=4"})");
  EXPECT_TRUE(Inspect::WindowsOfClass(L"ChannelIEBrowserWndClass").empty()) << "another hall's pay window";
  const std::vector<HWND> windows = Inspect::WindowsOfClass(kGuangFanPayClass);
  ASSERT_EQ(windows.size(), 3u);
  const wchar_t* pages[] = {L"https://pay.example/order?id=3", L"", L"https://pay.example/order?id=4"};
  for (size_t i = 0; i < windows.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(GetWindow(windows[i], GW_OWNER), place.host.gameWnd);
    wchar_t title[32] = {};
    GetWindowTextW(windows[i], title, 32);
    EXPECT_STREQ(title, L"IEMainWnd");
    EXPECT_TRUE(IsWindowVisible(windows[i]));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(windows[i], GWL_STYLE)) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
    // The pay window must not be topmost.
    EXPECT_EQ(GetWindowLongW(windows[i], GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    RECT rect{};
    GetWindowRect(windows[i], &rect);
    EXPECT_EQ(rect.right - rect.left, 700);
    EXPECT_EQ(rect.bottom - rect.top, 500);
    EXPECT_EQ((rect.left + rect.right) / 2, 700) << "centred on the game's window";
    EXPECT_EQ((rect.top + rect.bottom) / 2, 450) << "centred on the game's window";
    const std::optional<Inspect::ControlState> browser = Inspect::ReadControl(windows[i], L"ActiveXIE");
    ASSERT_TRUE(browser);
    EXPECT_EQ(browser->url, pages[i]);
    DestroyWindow(windows[i]);
  }
  // Each pay window is destroyed before the game window, and then messages are pumped until no
  // window of the pay class remains.
  DestroyWindow(place.host.gameWnd);
  EXPECT_TRUE(kit::PumpUntil([] { return Inspect::WindowsOfClass(kGuangFanPayClass).empty(); }));
}

TEST_F(GuangFanStateTest, AKickedOutPlayersNoticeEndsTheGameThenTheLauncher) {
  ASSERT_TRUE(InitWith({CloseGuangFanLoginFromTheSystemMenu}));
  // The kicked-out notice is shown without being modal. Nothing reaches the host until its
  // callback is invoked.
  state.OnRevKickedOut();
  ASSERT_EQ(place.host.boxes.size(), 1u);
  kit::ShownBox& notice = place.host.boxes[0];
  EXPECT_FALSE(notice.modal);
  EXPECT_EQ(notice.content, L"Please restart the game.cause:invalid user token");
  std::wstring third;
  // Answering the notice first closes the game with 1 and then requests exactly one exit.
  notice.callback(L"", L"", third, 0);
  EXPECT_EQ(place.host.calls, std::vector<std::string>{"CloseGame(1)"});
  EXPECT_EQ(place.host.exits, (std::vector<kit::ExitRequest>{{true, true}}));
}

}  // namespace
}  // namespace GAMELAUNCHER
