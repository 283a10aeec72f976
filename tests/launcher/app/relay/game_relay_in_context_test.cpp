// The game's messages from a test game bridge (a thread of its own, as the game-start library's)
// through the channel context's queue and notify window to a recording channel state on the test's
// thread, which runs the message loop.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "context/context_world.h"
#include "core/app/app/exit_codes.h"
#include "core/app/context/channel_context.h"
#include "core/app/context/channel_messages.h"
#include "core/app/push/push_wnd.h"
#include "kit/message_pump.h"
#include "push/skins_in_use.h"
#include "relay/recording_channel_state.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kOpId[] = "9002";

// The game's side: sends the texts in order from its own thread, as the game-start bridge does.
void SendFromGame(GameMessageSink& sink, const std::vector<std::string>& messages) {
  std::thread game([&] {
    for (const std::string& message : messages) sink.OnGameMessage(message);
  });
  game.join();
}

class UpdateCheckFlow : public ChannelFlow {
 public:
  explicit UpdateCheckFlow(CallLog& log) : log_(log) {}
  bool StartGameNow() override { return true; }
  void StartUpgradeOrGame() override { log_.push_back("StartUpgradeOrGame"); }

 private:
  CallLog& log_;
};

// A recording state whose anti-addiction exit also runs a step of the test, as a command that
// blocks the UI thread (a modal box) would.
class BlockingChannelState : public RecordingChannelState {
 public:
  BlockingChannelState(CallLog& log, std::function<void()> step)
      : RecordingChannelState(log, 1), step_(std::move(step)) {}
  void OnAntiAddictionExit() override {
    RecordingChannelState::OnAntiAddictionExit();
    step_();
  }

 private:
  std::function<void()> step_;
};

// A recording state that ends the run when the game is closed, as the application's exit does.
class RunEndingChannelState : public RecordingChannelState {
 public:
  RunEndingChannelState(CallLog& log, std::function<void()> endRun)
      : RecordingChannelState(log, 1), endRun_(std::move(endRun)) {}
  void OnRevGameClosed() override {
    RecordingChannelState::OnRevGameClosed();
    endRun_();
  }

 private:
  std::function<void()> endRun_;
};

// A channel's launcher window: its ShowLauncher decides whether it comes back, and tells when it
// was asked. It deletes itself when it goes.
class ChannelLauncherWnd : public LauncherWndBase {
 public:
  ChannelLauncherWnd(LauncherWndHost& host, bool staysHidden, std::vector<bool>& shows)
      : LauncherWndBase(&host), staysHidden_(staysHidden), shows_(shows) {}

  bool CreateWnd(std::shared_ptr<WndConfig> config) override {
    LauncherWndBase::CreateWnd(std::move(config));
    return Create(nullptr, L"channel launcher", WS_POPUP, 0, 0, 0, 0, 0) != nullptr;
  }
  void ShowLauncher(const bool& show) override {
    shows_.push_back(show);
    LauncherWndBase::ShowLauncher(show && !staysHidden_);
  }

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"ChannelLauncherWnd"; }
  std::wstring GetSkinFile() override { return L"test_launcher.xml"; }
  void OnFinalMessage(HWND hwnd) override {
    WindowImplBase::OnFinalMessage(hwnd);
    delete this;
  }

 private:
  const bool staysHidden_;
  std::vector<bool>& shows_;
};

class GameRelayInContextTest : public testing::Test {
 protected:
  // A started context whose channel state records into log.
  std::unique_ptr<ChannelContext> Started(int wndVisible) {
    return Started([this, wndVisible] { return std::make_unique<RecordingChannelState>(log, wndVisible); });
  }
  std::unique_ptr<ChannelContext> Started(std::function<std::unique_ptr<ChannelState>()> newState,
                                          const std::string& moreInitData = "", ChannelHooks hooks = ChannelHooks()) {
    place.WriteInitData(kOpId, moreInitData);
    auto context = std::make_unique<ChannelContext>(place.host, place.Parts());
    context->ChooseChannel({{kOpId, std::move(newState), [] { return std::unique_ptr<LauncherWndBase>(); },
                             ChannelTraits(), std::move(hooks)}});
    int code = 0;
    EXPECT_TRUE(context->Init(L"sguid-1", &code));
    return context;
  }

  ContextWorld place;
  kit::RecordingChannelHost windowHost;
  CallLog log;
};

TEST_F(GameRelayInContextTest, BurstArrivesInOrderOnTheWindowsThread) {
  std::unique_ptr<ChannelContext> context = Started(1);
  constexpr int kBurst = 20000;
  std::vector<std::string> messages;
  CallLog expected;
  for (int i = 0; i < kBurst; ++i) {
    messages.push_back(R"({"cmd":264,"params":")" + std::to_string(i) + "\"}");
    expected.push_back("Pay(" + std::to_string(i) + ")");
  }
  // The game sends while the loop runs, and far more than a window's queue holds.
  std::thread game([&] {
    for (const std::string& message : messages) context->OnGameMessage(message);
  });
  const bool arrived = kit::PumpUntil([&] { return log.size() >= expected.size(); }, std::chrono::seconds(120));
  game.join();
  EXPECT_TRUE(arrived) << log.size() << " of " << kBurst;
  EXPECT_EQ(log, expected);
}

TEST_F(GameRelayInContextTest, GameExitNoticeThenClosedEndsWithExitCodeZero) {
  std::unique_ptr<ChannelContext> context = Started(1);
  SendFromGame(*context, {R"({"cmd":295})", R"({"cmd":409})"});
  EXPECT_TRUE(log.empty()) << "nothing runs on the game's thread";
  DispatchPending();
  EXPECT_EQ(log, (CallLog{"OnGameExit(true)", "OnRevGameClosed"}));
  EXPECT_TRUE(context->gameExited());
  EXPECT_EQ(place.host.exitCode, kExitGameClosed);
}

TEST_F(GameRelayInContextTest, WhatTheGameSentAfterClosingIsDroppedWhenTheRunEnds) {
  ChannelContext* relay = nullptr;
  std::unique_ptr<ChannelContext> context =
      Started([&] { return std::make_unique<RunEndingChannelState>(log, [&] { relay->Uninit(); }); });
  relay = context.get();
  SendFromGame(*context, {R"({"cmd":409})", R"({"cmd":263,"params":"http://after.exit/x"})",
                          R"({"cmd":264,"params":"p"})", R"({"cmd":409})"});
  DispatchPending();
  EXPECT_EQ(log, (CallLog{"OnGameExit(false)", "OnRevGameClosed"}));
  EXPECT_EQ(place.host.exitCode, kExitGameClosed);
}

TEST_F(GameRelayInContextTest, TheEndOfAProcessThatIsNotTheBridgesGameIsIgnored) {
  std::unique_ptr<ChannelContext> context = Started(1);
  // No bridge, so no game runs: an end reported for some process is over already.
  context->OnGameEnded(4242);
  SendFromGame(*context, {R"({"cmd":258})"});
  ASSERT_TRUE(kit::PumpUntil([&] { return !log.empty(); }));
  EXPECT_EQ(log, (CallLog{"SetStatus(15)"}));
  EXPECT_EQ(place.host.exitCode, kExitUnset);
}

struct AssociationCase {
  const char* name;
  int wndVisible;
  size_t exits;  // orderly exits asked of the application
  size_t boxes;
};

void PrintTo(const AssociationCase& c, std::ostream* out) { *out << c.name; }

class AssociationFailureTest : public GameRelayInContextTest, public testing::WithParamInterface<AssociationCase> {};

TEST_P(AssociationFailureTest, EndsTheRunOrShowsANoticeThatClosesTheGame) {
  const AssociationCase& c = GetParam();
  std::unique_ptr<ChannelContext> context = Started(c.wndVisible);
  SendFromGame(*context, {R"({"cmd":257,"code":3})"});
  DispatchPending();
  EXPECT_EQ(place.host.exitCode, kExitGameAssociationFailed);
  ASSERT_EQ(place.host.exits.size(), c.exits);
  if (c.exits > 0) {
    EXPECT_TRUE(place.host.exits[0].exitNow);
    EXPECT_TRUE(place.host.exits[0].notifyChannel);
  }
  ASSERT_EQ(place.host.boxes.size(), c.boxes);
  EXPECT_EQ(log, CallLog{"SetStatus(14)"});
  if (c.boxes == 0) return;
  const kit::ShownBox& box = place.host.boxes[0];
  EXPECT_EQ(box.skin, L"XML_MSGBOX");
  EXPECT_EQ(box.cancelText, L"");
  // Either button closes the game for the channel.
  for (const wchar_t* pressed : {L"1", L"0"}) {
    std::wstring out;
    box.callback(pressed, L"", out, 0);
  }
  EXPECT_EQ(log, (CallLog{"SetStatus(14)", "OnRevGameClosed", "OnRevGameClosed"}));
}

INSTANTIATE_TEST_SUITE_P(Window, AssociationFailureTest,
                         testing::Values(AssociationCase{"Hidden", 0, 1, 0}, AssociationCase{"Shown", 1, 0, 1}),
                         [](const testing::TestParamInfo<AssociationCase>& param) { return param.param.name; });

TEST_F(GameRelayInContextTest, MessageWhoseWakeUpFoundTheQueueFullIsRunWithTheNextOne) {
  std::unique_ptr<ChannelContext> context = Started(1);
  // Without the retry timer only the next message's wake-up can run the stranded one; a loaded
  // machine would otherwise let the timer fire while the full queue is dispatched.
  ASSERT_TRUE(KillTimer(context->notifyWnd(), kGameMessageRetryTimer));
  // Fill this thread's queue, which the notify window's posts join.
  int filled = 0;
  while (PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0)) ++filled;
  ASSERT_GT(filled, 0);
  SendFromGame(*context, {R"({"cmd":258})"});
  DispatchPending();
  EXPECT_TRUE(log.empty()) << "its wake-up was lost";

  SendFromGame(*context, {R"({"cmd":260})"});
  DispatchPending();
  EXPECT_EQ(log, (CallLog{"SetStatus(15)", "SetStatus(18)"}));
}

TEST_F(GameRelayInContextTest, MessageWhoseWakeUpFoundTheQueueFullIsRunWithoutANextOne) {
  std::unique_ptr<ChannelContext> context = Started(1);
  while (PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0)) {
  }
  SendFromGame(*context, {R"({"cmd":258})"});
  // The game's last message: only the retry timer can run it.
  EXPECT_TRUE(kit::PumpUntil([&] { return !log.empty(); }, std::chrono::seconds(20)));
  EXPECT_EQ(log, (CallLog{"SetStatus(15)"}));
}

TEST_F(GameRelayInContextTest, GameKeepsSendingWhileACommandBlocksTheWindowsThread) {
  ChannelContext* relay = nullptr;
  std::thread game;
  bool senderReturned = false;
  // While the command runs, the game sends again; its call must return without waiting for the
  // command to end.
  auto sendDuringCommand = [&] {
    // Shared: the sender may outlast this step when it is kept waiting.
    auto sent = std::make_shared<std::promise<void>>();
    std::future<void> returned = sent->get_future();
    game = std::thread([relay, sent] {
      relay->OnGameMessage(R"({"cmd":512})");
      sent->set_value();
    });
    senderReturned = returned.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
  };
  std::unique_ptr<ChannelContext> context =
      Started([&] { return std::make_unique<BlockingChannelState>(log, sendDuringCommand); });
  relay = context.get();
  SendFromGame(*context, {R"({"cmd":292})"});
  DispatchPending();
  game.join();
  DispatchPending();
  EXPECT_TRUE(senderReturned) << "the game waited for the command";
  EXPECT_EQ(log, (CallLog{"OnAntiAddictionExit", "OnRevLoginRequest"}));
}

TEST_F(GameRelayInContextTest, PushNoticeShowsThePushWindow) {
  SkinsInUse skins;
  std::unique_ptr<ChannelContext> context = Started(1);
  SendFromGame(*context, {R"({"cmd":293,"params":"{\"wndTitle\":\"t\",\"wndText\":\"x\",\"delay_sec\":\"5\"}"})"});
  EXPECT_TRUE(kit::PumpUntil([] { return CurrentPushWnd() != nullptr; }, std::chrono::seconds(20)));
  ASSERT_NE(CurrentPushWnd(), nullptr);
  EXPECT_TRUE(IsWindowVisible(CurrentPushWnd()->GetHWND()));
  ClosePushWnd();
  EXPECT_EQ(CurrentPushWnd(), nullptr);
}

TEST_F(GameRelayInContextTest, BackToTheLauncherShowsItThroughItsWindowAndChecksTheVersionAgain) {
  struct Case {
    const char* name;
    bool staysHidden;  // the window's own ShowLauncher keeps it hidden
    bool hookTakesOver;
    CallLog log;
    std::vector<std::string> hooked;  // the namespaces the channel's hook saw
  } cases[] = {
      {"a window that comes back", false, false, {"StartUpgradeOrGame"}, {}},
      {"a window that stays hidden", true, false, {"StartUpgradeOrGame"}, {}},
      {"a channel whose hook takes the run over", false, true, {}, {"dv-sandbox"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log.clear();
    std::vector<std::string> hooked;
    ChannelHooks hooks;
    if (c.hookTakesOver) {
      hooks.onGameHandedBack = [&hooked](ChannelHost&, const GameConfig& game, const std::wstring&) {
        hooked.push_back(game.brandSdkUrl);
        return true;
      };
    }
    std::unique_ptr<ChannelContext> context =
        Started([this] { return std::make_unique<RecordingChannelState>(log, 1); }, R"("dravo_sdk_url":"dv-sandbox")",
                std::move(hooks));
    context->SetFlow(std::make_unique<UpdateCheckFlow>(log));
    std::vector<bool> shows;
    auto* window = new ChannelLauncherWnd(windowHost, c.staysHidden, shows);
    ASSERT_TRUE(window->CreateWnd(nullptr));
    place.host.mainWnd = window->GetHWND();
    place.host.mainWndObject = window;
    ASSERT_FALSE(IsWindowVisible(place.host.mainWnd));
    SendFromGame(*context, {R"({"cmd":408})"});
    DispatchPending();
    EXPECT_EQ(shows, std::vector<bool>{true}) << "asked once, of the window itself";
    EXPECT_EQ(IsWindowVisible(place.host.mainWnd) != FALSE, !c.staysHidden);
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(hooked, c.hooked);
    place.host.mainWndObject = nullptr;
    DestroyWindow(place.host.mainWnd);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
