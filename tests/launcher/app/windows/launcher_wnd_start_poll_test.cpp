// The start poll every waiting launcher window shares: timer 3 starts the program once the window
// is ready, timer 4 ends the launcher with exit code 157 when nothing started it in time.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "UIlib.h"
#include "core/app/app/exit_codes.h"
#include "core/app/windows/window_messages.h"
#include "kit/message_pump.h"
#include "windows/launcher_wnd_probe.h"

namespace GAMELAUNCHER {
namespace {

using std::chrono::milliseconds;

// Several retry periods, and longer than the shortened timeout: a timer left running shows.
constexpr milliseconds kPollQuietTime{700};
constexpr UINT kShortTimeoutMs = 300;

struct StartPollLog {
  int readyAsks = 0;
  int starts = 0;
};

// A window that waits on the retry message, with or without the timeout, and is ready from its
// readyFromAsk-th question on (0: never).
class StartPollWnd : public CommonLauncherWnd {
 public:
  StartPollWnd(kit::RecordingChannelHost& host, StartPollLog& log, bool withTimeout, int readyFromAsk)
      : CommonLauncherWnd(&host), log_(log), withTimeout_(withTimeout), readyFromAsk_(readyFromAsk) {
    SetConnectTimeout(kShortTimeoutMs);
  }

 protected:
  void OnActionRetry() override {
    StartRetryTimer();
    if (withTimeout_) StartConnectTimeout();
  }
  bool IsReadyToStart() const override { return ++log_.readyAsks >= readyFromAsk_ && readyFromAsk_ > 0; }
  void OnReadyToStart() override { ++log_.starts; }
  // The test's pump goes on after the window.
  void OnWndDestroy() override {}

 private:
  StartPollLog& log_;
  const bool withTimeout_;
  const int readyFromAsk_;
};

class LauncherWndStartPollTest : public testing::Test {
 protected:
  LauncherWndStartPollTest() {
    DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
    DuiLib::CPaintManagerUI::SetResourcePath(L"" DV_RES_DIR);
    DuiLib::CResourceManager::GetInstance()->LoadResource(L"res.xml");
  }
  ~LauncherWndStartPollTest() override { DuiLib::CPaintManagerUI::Term(); }

  static void PumpFor(milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    kit::PumpUntil([&] { return std::chrono::steady_clock::now() >= end; }, time + std::chrono::seconds(1));
  }
};

TEST_F(LauncherWndStartPollTest, StartsTheProgramOnceReadyOrEndsTheLauncherAtTheTimeout) {
  struct Case {
    const char* name;
    bool withTimeout;
    int wndVisible;
    int readyFromAsk;
    int starts;
    int exitCode;
    bool notice;
    std::vector<kit::ExitRequest> exits;  // before the notice is answered
  };
  const Case cases[] = {
      {"ready at the first tick", false, 1, 1, 1, kExitUnset, false, {}},
      {"ready at the third tick", false, 1, 3, 1, kExitUnset, false, {}},
      {"started before the timeout", true, 1, 1, 1, kExitUnset, false, {}},
      {"never ready, visible: the notice", true, 1, 0, 0, kExitHallLinkTimeout, true, {}},
      {"never ready, invisible: the exit at once", true, 0, 0, 0, kExitHallLinkTimeout, false, {{true, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kit::RecordingChannelHost host;
    StartPollLog log;
    auto* window = new StartPollWnd(host, log, c.withTimeout, c.readyFromAsk);
    WndConfig config;
    config.wnd_visible = c.wndVisible;
    ASSERT_TRUE(window->CreateWnd(std::make_shared<WndConfig>(config)));
    const HWND hwnd = window->GetHWND();

    PostMessageW(hwnd, kRetryMessage, 0, 0);
    ASSERT_TRUE(kit::PumpUntil([&] { return log.starts > 0 || !host.boxes.empty() || !host.exits.empty(); }));
    const int asksWhenDone = log.readyAsks;
    PumpFor(kPollQuietTime);

    EXPECT_EQ(log.starts, c.starts);
    EXPECT_EQ(log.readyAsks, asksWhenDone) << "the poll stopped";
    if (c.readyFromAsk > 0) {
      EXPECT_EQ(log.readyAsks, c.readyFromAsk);
    }
    EXPECT_EQ(host.exitCode, c.exitCode);
    EXPECT_EQ(host.exits, c.exits);
    ASSERT_EQ(host.boxes.size(), c.notice ? 1u : 0u);
    if (c.notice) {
      const kit::ShownBox& box = host.boxes.front();
      EXPECT_EQ(box.title, L"Notice");
      EXPECT_EQ(box.content, L"Please restart the game.cause:connect timeout");
      EXPECT_EQ(box.applyText, L"OK");
      EXPECT_EQ(box.cancelText, L"");
      EXPECT_EQ(box.skin, L"XML_MSGBOX");
      EXPECT_EQ(box.owner, hwnd);
      std::wstring scratch;
      box.callback(L"", L"", scratch, 0);
      EXPECT_EQ(host.exits, (std::vector<kit::ExitRequest>{{true, false}})) << "the notice's button ends the launcher";
    }
    DestroyWindow(hwnd);
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
