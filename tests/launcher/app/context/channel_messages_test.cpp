// The notify window's messages, posted from another thread as the launcher's workers post them and
// handled on the test's thread, with a started context on the test channel.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "context/context_world.h"
#include "core/app/app/exit_codes.h"
#include "core/app/context/channel_messages.h"
#include "kit/wait.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

using Strings = std::vector<std::string>;

// A start flow that records what the messages ran.
class RecordingFlow : public ChannelFlow {
 public:
  explicit RecordingFlow(
      Strings& runs, std::function<bool()> startGame = [] { return true; })
      : runs_(runs), startGame_(std::move(startGame)) {}

  bool StartGameNow() override {
    runs_.push_back("StartGameNow");
    return startGame_();
  }
  void StartUpgradeOrGame() override { runs_.push_back("StartUpgradeOrGame"); }

 private:
  Strings& runs_;
  std::function<bool()> startGame_;
};

class ChannelMessagesTest : public testing::Test {
 protected:
  // A context whose start-up created the test channel's state under opId.
  std::unique_ptr<ChannelContext> Started(TestChannel& channel, const std::string& opId = "9001",
                                          const std::string& moreInitData = "", ChannelHooks hooks = ChannelHooks()) {
    place.WriteInitData(opId, moreInitData);
    auto context = std::make_unique<ChannelContext>(place.host, place.Parts());
    ChannelTableEntry entry = channel.Entry(opId);
    entry.hooks = std::move(hooks);
    context->ChooseChannel({std::move(entry)});
    int code = 0;
    EXPECT_TRUE(context->Init(L"sguid-1", &code));
    channel.calls.clear();
    return context;
  }

  std::vector<CollectedEvent> StartFailureReports() const {
    std::vector<CollectedEvent> found;
    for (const CollectedEvent& event : place.CollectedEvents()) {
      if (event.id == "80022") found.push_back(event);
    }
    return found;
  }

  void ForgetRequests() {
    place.host.exits.clear();
    place.host.boxes.clear();
    place.host.postExitUrls.clear();
  }

  ContextWorld place;
};

TEST_F(ChannelMessagesTest, FailedUpdateEndsTheRunOrShowsWhyWithItsExitCode) {
  struct Case {
    const char* name;
    int code;
    int wndVisible;
    bool exits;
    std::wstring boxText;  // "" for no box
    int32_t exitCode;      // 152 before the message
  };
  const std::vector<Case> cases = {
      {"file occupied, window shown", 105, 1, false, L"Please restart the game.cause:File occupied", 152},
      {"file occupied, no window", 105, 0, true, L"", 152},
      {"any other code, window shown", 100, 1, false, L"Unknown error encountered, please try again. cause:100）", 999},
      {"any other code, no window", 104, 0, true, L"", 999},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestChannel channel;
    channel.wndVisible = c.wndVisible;
    std::unique_ptr<ChannelContext> context = Started(channel);
    ForgetRequests();
    place.host.mainWnd = context->notifyWnd();  // any window stands for the launcher window here
    place.host.exitCode = kExitGameStartFailed;

    Deliver(context->notifyWnd(), kUpgradeFailedMessage, static_cast<WPARAM>(c.code));

    EXPECT_EQ(place.host.exitCode, c.exitCode);
    ASSERT_EQ(place.host.exits.size(), c.exits ? 1u : 0u);
    if (c.exits) {
      EXPECT_TRUE(place.host.exits[0].exitNow && place.host.exits[0].notifyChannel);
    }
    ASSERT_EQ(place.host.boxes.size(), c.boxText.empty() ? 0u : 1u);
    if (c.boxText.empty()) continue;
    const kit::ShownBox& box = place.host.boxes[0];
    EXPECT_EQ(box.content, c.boxText);
    EXPECT_EQ(box.title, L"Notice");
    EXPECT_EQ(box.applyText, L"OK");
    EXPECT_EQ(box.cancelText, L"");
    EXPECT_EQ(box.skin, L"XML_MSGBOX");
    EXPECT_EQ(box.owner, context->notifyWnd());
    std::wstring ignored;
    box.callback(L"", L"", ignored, 0);
    EXPECT_EQ(channel.calls, Strings{"OnRevGameClosed"}) << "closing the box tells the channel";
  }
}

TEST_F(ChannelMessagesTest, FailedUpdateBoxHasNoOwnerWithoutALauncherWindow) {
  TestChannel channel;
  std::unique_ptr<ChannelContext> context = Started(channel);
  Deliver(context->notifyWnd(), kUpgradeFailedMessage, 102);
  ASSERT_EQ(place.host.boxes.size(), 1u);
  EXPECT_EQ(place.host.boxes[0].owner, nullptr);
  EXPECT_EQ(place.host.boxes[0].content, L"Unknown error encountered, please try again. cause:102）");
}

TEST_F(ChannelMessagesTest, VersionRecheckReadsTheVersionAgainThenLetsTheChannelsHookOrTheUpdateCheckGoOn) {
  enum class Hook { None, TakesOver, LeavesIt };
  struct Case {
    const char* name;
    Hook hook;
    Strings flowRuns;
  };
  const std::vector<Case> cases = {
      {"a hook that takes the run over", Hook::TakesOver, {}},
      {"a hook that leaves it", Hook::LeavesIt, {"StartUpgradeOrGame"}},
      {"no hook", Hook::None, {"StartUpgradeOrGame"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestChannel channel;
    // What the hook saw: the game's namespace, its version, the executable's folder.
    Strings seen;
    ChannelHooks hooks;
    if (c.hook != Hook::None) {
      hooks.onGameHandedBack = [&seen, &c](ChannelHost&, const GameConfig& game, const std::wstring& exeDir) {
        seen = {game.brandSdkUrl, game.gameVersion.Get(), WideToUtf8(exeDir)};
        return c.hook == Hook::TakesOver;
      };
    }
    std::unique_ptr<ChannelContext> context =
        Started(channel, "9001", R"("dravo_sdk_url":"dv-sandbox")", std::move(hooks));
    ForgetRequests();
    Strings flowRuns;
    context->SetFlow(std::make_unique<RecordingFlow>(flowRuns));
    place.world.WriteFile("inst/app/game/ver.ini", "[General]\nversion= 2.0.1 \nver_code=7\n");

    Deliver(context->notifyWnd(), kVersionRecheckMessage);

    EXPECT_EQ(context->gameConfig()->gameVersion.Get(), "2.0.1");
    EXPECT_EQ(context->gameConfig()->verCode, 7);
    EXPECT_EQ(flowRuns, c.flowRuns);
    EXPECT_EQ(seen, c.hook == Hook::None ? Strings() : Strings({"dv-sandbox", "2.0.1", place.exeDir}));
    EXPECT_TRUE(place.host.exits.empty()) << "the core itself does not end the run";
  }
}

TEST_F(ChannelMessagesTest, GameStartFailureReportsAndEndsTheRunOrShowsWhy) {
  struct Case {
    const char* name;
    bool withFlow;
    int wndVisible;
    bool withMainWnd;
    bool exits;
    bool box;
  };
  const std::vector<Case> cases = {
      {"the flow cannot start the game, window shown", true, 1, true, false, true},
      {"no flow, window shown, no launcher window", false, 1, false, false, true},
      {"the flow cannot start the game, no window", true, 0, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestChannel channel;
    channel.wndVisible = c.wndVisible;
    std::unique_ptr<ChannelContext> context = Started(channel);
    ForgetRequests();
    Strings flowRuns;
    if (c.withFlow) context->SetFlow(std::make_unique<RecordingFlow>(flowRuns, [] { return false; }));
    place.host.mainWnd = c.withMainWnd ? context->notifyWnd() : nullptr;
    const std::size_t reported = StartFailureReports().size();

    Deliver(context->notifyWnd(), kStartGameMessage);

    EXPECT_EQ(flowRuns, c.withFlow ? Strings{"StartGameNow"} : Strings{});
    EXPECT_EQ(place.host.exitCode, kExitGameStartFailed);
    EXPECT_EQ(place.host.exits.size(), c.exits ? 1u : 0u);
    ASSERT_EQ(place.host.boxes.size(), c.box ? 1u : 0u);
    if (c.box) {
      EXPECT_EQ(place.host.boxes[0].content, L"Please restart the game.cause:unknown error");
      EXPECT_EQ(place.host.boxes[0].owner, c.withMainWnd ? context->notifyWnd() : GetDesktopWindow());
    }
    ASSERT_TRUE(kit::WaitUntil([&] { return StartFailureReports().size() > reported; }));
    EXPECT_EQ(StartFailureReports().back(), (CollectedEvent{"80022", "100", "start failed"}));
  }
}

TEST_F(ChannelMessagesTest, GameStartReleasesTheUpdateHandlerBeforeTheGameStarts) {
  TestChannel channel;
  std::unique_ptr<ChannelContext> context = Started(channel);
  auto handler = std::make_shared<IncreUpgradeHandler>();
  std::weak_ptr<IncreUpgradeHandler> watched = handler;
  context->SetUpgradeHandler(std::move(handler));
  bool releasedFirst = false;
  Strings flowRuns;
  context->SetFlow(std::make_unique<RecordingFlow>(flowRuns, [&] {
    releasedFirst = watched.expired();
    return true;
  }));

  Deliver(context->notifyWnd(), kStartGameMessage);

  EXPECT_EQ(flowRuns, Strings{"StartGameNow"});
  EXPECT_TRUE(releasedFirst);
  EXPECT_EQ(place.host.exitCode, kExitUnset) << "a started game changes no exit code";
  EXPECT_TRUE(place.host.exits.empty());
  EXPECT_TRUE(place.host.boxes.empty());
}

TEST_F(ChannelMessagesTest, GameWindowAndGameMessagesReachTheChannel) {
  TestChannel channel;
  std::unique_ptr<ChannelContext> context = Started(channel);

  std::thread finder([&] {
    context->OnGameStarted(false);
    context->OnGameStarted(true);
  });
  finder.join();
  DispatchPending();
  EXPECT_EQ(channel.calls, Strings{"OnGameStarted"}) << "only a game that started is announced";

  std::thread game([&] { context->OnGameMessage(R"({"cmd":409})"); });
  game.join();
  DispatchPending();
  EXPECT_EQ(channel.calls, (Strings{"OnGameStarted", "OnRevGameClosed"}));
  EXPECT_EQ(place.host.exitCode, kExitGameClosed);
}

TEST_F(ChannelMessagesTest, PostStartGameRunsTheStartOnTheWindowsThread) {
  TestChannel channel;
  std::unique_ptr<ChannelContext> context = Started(channel);
  Strings flowRuns;
  context->SetFlow(std::make_unique<RecordingFlow>(flowRuns));
  bool posted = false;
  std::thread worker([&] { posted = context->PostStartGame(); });
  worker.join();
  EXPECT_TRUE(flowRuns.empty()) << "nothing runs on the posting thread";
  DispatchPending();
  EXPECT_TRUE(posted);
  EXPECT_EQ(flowRuns, Strings{"StartGameNow"});
}

TEST_F(ChannelMessagesTest, MessagesWithoutAChannelStateDoNothing) {
  ChannelContext context(place.host, place.Parts());
  Deliver(context.notifyWnd(), kGameStartedMessage);
  Deliver(context.notifyWnd(), kDownloadStallMessage);
  Deliver(context.notifyWnd(), kGameMessageArrived);
  EXPECT_TRUE(place.host.exits.empty());
  EXPECT_TRUE(place.host.boxes.empty());
  EXPECT_EQ(context.GetStatus(), 0);
  EXPECT_EQ(context.GetStatusText(), "");
}

}  // namespace
}  // namespace GAMELAUNCHER
