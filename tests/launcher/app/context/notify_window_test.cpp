// The notify window: a real message-only window that hands its messages to its object on the
// object's thread, and lets go of the object before either is gone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "context/context_world.h"
#include "core/app/context/notify_window.h"
#include "kit/temp_world.h"

namespace GAMELAUNCHER {
namespace {

constexpr UINT kProbe = WM_APP + 7;

class RecordingNotifyWnd : public LauncherNotifyWnd {
 public:
  std::vector<UINT> handled;

 protected:
  bool HandleMessage(UINT message, WPARAM, LPARAM) override {
    if (message == kProbe) handled.push_back(message);
    return true;
  }
};

// Each test's windows live in a session of their own.
class NotifyWindowTest : public testing::Test {
 protected:
  kit::TempWorld world;
};

TEST_F(NotifyWindowTest, IsAMessageOnlyWindowOfItsClassForEachObject) {
  RecordingNotifyWnd first;
  RecordingNotifyWnd second;
  ASSERT_NE(first.notifyWnd(), nullptr);
  ASSERT_NE(second.notifyWnd(), nullptr) << "the class registered once serves every object";
  EXPECT_EQ(FindWindowExW(HWND_MESSAGE, nullptr, L"launcher_notify_wnd", L"launcher__MESSAGE"), first.notifyWnd());
  EXPECT_EQ(FindWindowW(L"launcher_notify_wnd", nullptr), nullptr) << "not among the top-level windows";
  EXPECT_FALSE(IsWindowVisible(first.notifyWnd()));

  Deliver(second.notifyWnd(), kProbe);
  EXPECT_TRUE(first.handled.empty());
  EXPECT_EQ(second.handled, std::vector<UINT>{kProbe});
}

TEST_F(NotifyWindowTest, DestroyMessageDetachesTheObject) {
  RecordingNotifyWnd target;
  SendMessageW(target.notifyWnd(), WM_DESTROY, 0, 0);
  Deliver(target.notifyWnd(), kProbe);
  EXPECT_TRUE(target.handled.empty()) << "later messages go to the default procedure only";
}

TEST_F(NotifyWindowTest, AMessageStillQueuedWhenTheObjectGoesNeverReachesIt) {
  auto target = std::make_unique<RecordingNotifyWnd>();
  const HWND window = target->notifyWnd();
  PostMessageW(window, kProbe, 0, 0);
  target.reset();
  EXPECT_FALSE(IsWindow(window));
  DispatchPending();  // the sanitizer build reports a message that reached the freed object
}

}  // namespace
}  // namespace GAMELAUNCHER
