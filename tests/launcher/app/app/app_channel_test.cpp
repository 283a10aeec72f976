// The application with a channel: the start-up through the channel context, the main window, and
// what the exit does to the channel and its window. The channel is the channel-context tests' test
// channel, whose state and window record what is done with them.
#include <gtest/gtest.h>

#include <algorithm>

#include "context/context_world.h"
#include "core/app/app/exit_codes.h"
#include "core/app/app/launcher_app.h"

namespace GAMELAUNCHER {
namespace {

constexpr char kChannelId[] = "7001";

bool Has(const std::vector<std::string>& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

class AppWithChannel : public testing::Test {
 protected:
  AppWithChannel() : app(place.LauncherAppParts()) {}

  // init.dat with the op_id, then the choice from a table that holds the test channel.
  void Install(const std::string& opId = kChannelId) {
    place.WriteInitData(opId);
    app.context().ChooseChannel({channel.Entry(kChannelId)});
  }

  std::vector<std::string> Events() const {
    std::vector<std::string> ids;
    for (const CollectedEvent& event : place.CollectedEvents()) ids.push_back(event.id);
    return ids;
  }

  ContextWorld place;
  TestChannel channel;
  LauncherApp app;
};

TEST_F(AppWithChannel, AnExitThatIsNotImmediateOnlyHidesTheLauncherWindow) {
  Install();
  ASSERT_TRUE(app.InitChannel(nullptr));
  HWND window = app.CreateMainWnd();
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(app.CreateMainWnd(), window) << "one launcher window";
  ShowWindow(window, SW_SHOW);

  app.ExitApp(false, true);
  EXPECT_FALSE(IsWindowVisible(window));
  EXPECT_FALSE(app.IsExiting());
  EXPECT_FALSE(Has(channel.calls, "OnExitApp"));
  EXPECT_EQ(app.GetMainWnd(), window);
  DestroyWindow(window);
}

TEST_F(AppWithChannel, TheExitTellsTheChannelWhenAskedAndClosesTheLauncherWindow) {
  struct Case {
    const char* name;
    bool notifyChannel;
  } cases[] = {{"notifying the channel", true}, {"without the channel's hook", false}};
  for (const Case& c : cases) {
    ContextWorld world;
    TestChannel testChannel;
    LauncherApp exiting(world.LauncherAppParts());
    world.WriteInitData(kChannelId);
    exiting.context().ChooseChannel({testChannel.Entry(kChannelId)});
    ASSERT_TRUE(exiting.InitChannel(nullptr)) << c.name;
    HWND window = exiting.CreateMainWnd();
    ASSERT_NE(window, nullptr) << c.name;

    exiting.ExitApp(true, c.notifyChannel);
    EXPECT_EQ(Has(testChannel.calls, "OnExitApp"), c.notifyChannel) << c.name;
    EXPECT_TRUE(Has(testChannel.calls, "Uninit")) << c.name;
    EXPECT_EQ(exiting.GetMainWnd(), nullptr) << c.name;
    DispatchPending();
    EXPECT_FALSE(IsWindow(window)) << c.name << ": the posted WM_CLOSE ends the launcher window";
    EXPECT_TRUE(Has(testChannel.calls, "window deleted")) << c.name;
  }
}

// Whatever filled the UI thread's queue, the exit still ends the message loop.
TEST_F(AppWithChannel, TheExitEndsTheLoopWhenTheQueueIsFull) {
  Install();
  ASSERT_TRUE(app.InitChannel(nullptr));
  HWND window = app.CreateMainWnd();
  ASSERT_NE(window, nullptr);
  int queued = 0;
  while (PostMessageW(window, WM_NULL, 0, 0)) ++queued;
  ASSERT_GT(queued, 0);

  app.ExitApp(true, true);
  bool quit = false;
  MSG message;
  while (!quit && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      quit = true;
    } else {
      DispatchMessageW(&message);
    }
  }
  EXPECT_TRUE(quit) << "the loop would wait for ever";
  if (IsWindow(window)) DestroyWindow(window);
  // The window's own quit on its way out must not end the next test's pump.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
  }
}

TEST_F(AppWithChannel, AFailedStartUpShowsItsBoxUnlessThePlayerRefusedTheWebLogin) {
  struct Case {
    const char* name;
    int32_t exitCode;
    bool box;
  } cases[] = {{"nothing decided yet", kExitUnset, true}, {"web login refused", kExitWebLoginRefused, false}};
  std::vector<win32_standin::MessageBoxRequest> boxes;
  const win32_standin::MessageBoxHandler previous =
      win32_standin::SetMessageBoxHandler([&boxes](const win32_standin::MessageBoxRequest& box) {
        boxes.push_back(box);
        return IDOK;
      });
  Install("7002");  // a channel the table does not hold
  for (const Case& c : cases) {
    boxes.clear();
    app.SetExitCode(c.exitCode);
    EXPECT_FALSE(app.InitChannel(nullptr)) << c.name;
    ASSERT_EQ(boxes.size(), c.box ? 1u : 0u) << c.name;
    if (c.box) {
      EXPECT_EQ(boxes[0].caption, L"Warning");
      EXPECT_EQ(boxes[0].text, L"Program initialization failed, please try again！");
      EXPECT_EQ(boxes[0].owner, nullptr);
    }
  }
  win32_standin::SetMessageBoxHandler(previous);
}

}  // namespace
}  // namespace GAMELAUNCHER
