// The launcher window on its skin: the progress area the setters drive (from the UI thread and
// from workers), the error layout, the private messages and the system close.
#include <gtest/gtest.h>

#include <atomic>

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "UIlib.h"
#include "core/app/windows/window_messages.h"
#include "kit/message_pump.h"
#include "kit/plain_window.h"
#include "kit/temp_world.h"
#include "windows/launcher_wnd_probe.h"

namespace GAMELAUNCHER {
namespace {

namespace Inspect = DuiLib::Inspect;

class LauncherWndTest : public testing::Test {
 protected:
  // Each test loads the skin's res.xml from the build's resource folder through the paint
  // manager's static setters, and the destructor's Term is paired with this setup, so every test
  // starts from the same skin.
  LauncherWndTest() {
    DuiLib::CPaintManagerUI::SetResourceType(DuiLib::UILIB_FILE);
    DuiLib::CPaintManagerUI::SetResourcePath(L"" DV_RES_DIR);
    DuiLib::CResourceManager::GetInstance()->LoadResource(L"res.xml");
  }
  ~LauncherWndTest() override {
    // The IsWindow check covers tests that already destroyed the window: hwnd still holds the old
    // handle then, and destroying it twice must be skipped.
    if (hwnd && IsWindow(hwnd)) DestroyWindow(hwnd);
    // The launcher window quits the thread's loop when it goes; that quit must not end the next
    // test's pump on this thread.
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    DuiLib::CPaintManagerUI::Term();
  }

  // A window made from the settings, past its "windowinit".
  void Open(WndConfig config = WndConfig(), bool keepCloseButton = false, HICON icon = nullptr) {
    // window is a raw pointer the fixture never deletes;
    // TheErrorLayoutLastsUntilTheNextRefreshWithoutIt checks log.deleted after DestroyWindow, so
    // the window frees itself when destroyed.
    window = new LauncherWndProbe(host, log, keepCloseButton);
    window->SetIcon(icon);
    // A failed ASSERT here returns only from Open, so hwnd keeps its earlier value and the calling
    // test goes on.
    ASSERT_TRUE(window->CreateWnd(std::make_shared<WndConfig>(config)));
    hwnd = window->GetHWND();
    // Messages posted while the window was being made are handled here, so a test never sees a
    // half-initialised skin.
    Settle();
  }
  // Every message posted so far has been handled: a retry, which changes nothing on screen, comes
  // after them.
  void Settle() {
    // Settle relies on the queue being handled in order: the retry posted last reaches log.hall
    // only after everything posted before it.
    const std::size_t before = log.hall.size();
    PostMessageW(hwnd, kRetryMessage, 0, 0);
    // PumpUntil runs this thread's message loop until the condition holds; checking that the back
    // entry is "retry" skips hall entries that other messages added.
    ASSERT_TRUE(kit::PumpUntil([&] { return log.hall.size() > before && log.hall.back() == "retry"; }));
    // Removes the retry, so log.hall holds only what the test caused;
    // PrivateMessagesFromTheHallAndTheGuard compares the whole log.
    log.hall.pop_back();
  }
  // The refreshes handled since the last call.
  std::vector<int> Refreshes() {
    Settle();
    // Each entry is one handled refresh carrying its flags ORed together; exchange empties the
    // log, so the next call sees only later refreshes.
    return std::exchange(log.refreshes, {});
  }
  Inspect::ControlState Control(const wchar_t* name) {
    // A missing control records a non-fatal failure and returns a default state, so the test goes
    // on and reports every missing control.
    std::optional<Inspect::ControlState> state = Inspect::ReadControl(hwnd, name);
    // The name is narrowed one wide character per char, which keeps ASCII control names readable.
    EXPECT_TRUE(state) << "no control " << std::string(name, name + wcslen(name));
    return state.value_or(Inspect::ControlState());
  }
  std::wstring Title() {
    wchar_t text[64] = {};
    // GetWindowTextW writes at most 63 characters plus the terminator, so a longer title comes
    // back cut.
    GetWindowTextW(hwnd, text, 64);
    return text;
  }

  kit::RecordingChannelHost host;
  ProbeLog log;
  LauncherWndProbe* window = nullptr;
  HWND hwnd = nullptr;
};

TEST_F(LauncherWndTest, SettersPostOnlyWhatChanged) {
  Open();
  struct Case {
    const char* name;
    std::function<void(LauncherWndBase&)> act;
    std::vector<int> refreshes;
  };
  // The cases share one window and run in order, so "the same percentage" compares with the 57 set
  // just before. {} means no refresh was posted, {0} means one refresh with no flags. A repeated
  // description still posts kRefreshDesc, while a repeated percentage or step posts nothing.
  const Case cases[] = {
      {"the percentage a new window has", [](LauncherWndBase& w) { w.SetProgress(0); }, {}},
      {"a new percentage", [](LauncherWndBase& w) { w.SetProgress(57); }, {kRefreshProgress}},
      {"the same percentage", [](LauncherWndBase& w) { w.SetProgress(57); }, {}},
      {"a new step text", [](LauncherWndBase& w) { w.SetStepText(L"Downloading"); }, {kRefreshStep}},
      {"the same step text", [](LauncherWndBase& w) { w.SetStepText(L"Downloading"); }, {}},
      {"a description", [](LauncherWndBase& w) { w.SetDescText(L"2.0M/S"); }, {kRefreshDesc}},
      {"the same description", [](LauncherWndBase& w) { w.SetDescText(L"2.0M/S"); }, {kRefreshDesc}},
      {"an error", [](LauncherWndBase& w) { w.ShowError(true); }, {kRefreshError}},
      {"no error", [](LauncherWndBase& w) { w.ShowError(false); }, {0}},
      {"a plain refresh", [](LauncherWndBase& w) { w.PostRefresh(0); }, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.act(*window);
    EXPECT_EQ(Refreshes(), c.refreshes);
  }
}

// Changes made while the window's thread is busy wait in one refresh: a flood of them cannot fill
// the window's queue, and the latest error state decides the layout.
TEST_F(LauncherWndTest, ChangesWhileTheWindowIsBusyJoinOneRefresh) {
  Open();
  struct Case {
    const char* name;
    std::function<void(LauncherWndBase&)> act;
    std::vector<int> refreshes;
  };
  // No case pumps while it acts, so all its changes wait in one refresh. "an error then none" ends
  // with only kRefreshProgress because the later ShowError(false) drops the waiting error flag;
  // "no error then one" keeps it.
  const Case cases[] = {
      {"a flood of descriptions, more than the queue holds",
       [](LauncherWndBase& w) {
         // All 20000 calls end in the single kRefreshDesc expected below, so while one refresh is
         // waiting the setters post no more.
         for (int i = 0; i < 20000; ++i) w.SetDescText(L"");
       },
       {kRefreshDesc}},
      {"progress, step and description add up",
       [](LauncherWndBase& w) {
         w.SetProgress(5);
         w.SetStepText(L"Checking");
         w.SetDescText(L"1.0M/S");
       },
       {kRefreshProgress | kRefreshStep | kRefreshDesc}},
      {"an error then none",
       [](LauncherWndBase& w) {
         w.ShowError(true);
         w.SetProgress(6);
         w.ShowError(false);
       },
       {kRefreshProgress}},
      {"no error then one",
       [](LauncherWndBase& w) {
         w.ShowError(false);
         w.SetProgress(7);
         w.ShowError(true);
       },
       {kRefreshProgress | kRefreshError}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // act runs on the UI thread without pumping, which keeps the window busy; Refreshes then pumps
    // and collects what arrived.
    c.act(*window);
    EXPECT_EQ(Refreshes(), c.refreshes);
  }
}

TEST_F(LauncherWndTest, TheProgressAreaShowsTheStoredValues) {
  Open();
  window->SetProgress(57);
  window->SetStepText(L"Downloading");
  window->SetDescText(L"2.0M/S  500.00MB/1000.00MB");
  Settle();

  EXPECT_EQ(Control(L"lab_progress").text, L"57%");
  EXPECT_EQ(Control(L"lab_step").text, L"Downloading");
  EXPECT_EQ(Control(L"lab_desc").text, L"2.0M/S  500.00MB/1000.00MB");
  // Worked case: a 400-pixel track gives lround(400 * 0.57) = 228, so the bar must span track.left
  // to track.left + 228.
  const RECT bar = Control(L"lab_fg").pos;
  const RECT track = Control(L"progress_bg").pos;
  // A zero-width track would make the bar check pass trivially, so the test stops here instead.
  ASSERT_GT(track.right - track.left, 0);
  EXPECT_EQ(bar.left, track.left);
  EXPECT_EQ(bar.right - track.left, std::lround((track.right - track.left) * 0.57)) << "the bar ends at 57%";
}

TEST_F(LauncherWndTest, TheErrorLayoutLastsUntilTheNextRefreshWithoutIt) {
  struct Case {
    const char* name;
    bool keepCloseButton;
    bool gameInstalled;
    bool closeShownAfterError;
  };
  const Case cases[] = {
      {"close button hidden during the progress", false, false, false},
      {"close button kept", true, false, true},
      {"installed game offers the direct play", false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // host is shared by all cases, so each case sets gameInstalled before its window is made.
    host.gameInstalled = c.gameInstalled;
    Open(WndConfig(), c.keepCloseButton);

    // A refresh with no flags and no error puts in the progress layout, where the close button
    // shows only if it is kept.
    window->PostRefresh(0);
    Settle();
    EXPECT_EQ(Control(L"closebtn").visible, c.keepCloseButton) << "the first refresh without an error";

    window->ShowError(true);
    Settle();
    EXPECT_TRUE(Control(L"retrybtn").visible);
    EXPECT_EQ(Control(L"directPlayBtn").visible, c.gameInstalled);
    EXPECT_FALSE(Control(L"lab_desc").visible);
    // The error layout shows the close button whether or not it is kept.
    EXPECT_TRUE(Control(L"closebtn").visible);

    // Any refresh without an error, here a progress one, brings back the progress layout and hides
    // the error buttons.
    window->SetProgress(10);
    Settle();
    EXPECT_FALSE(Control(L"retrybtn").visible);
    EXPECT_FALSE(Control(L"directPlayBtn").visible);
    EXPECT_TRUE(Control(L"lab_desc").visible);
    EXPECT_EQ(Control(L"closebtn").visible, c.closeShownAfterError);

    DestroyWindow(hwnd);
    EXPECT_TRUE(log.deleted) << "the window owns itself";
    // The fresh log lets the next case's window report its own deletion and calls.
    log = ProbeLog();
  }
}

TEST_F(LauncherWndTest, SettersOnWorkerThreadsEndWithTheLastValues) {
  Open();
  std::vector<std::thread> workers;
  for (int worker = 0; worker < 4; ++worker) {
    // Every worker's last calls use percent 100, so the final values are the same whichever worker
    // writes last.
    workers.emplace_back([this, worker] {
      for (int percent = 1; percent <= 100; ++percent) {
        window->SetProgress(percent);
        window->SetStepText(L"step " + std::to_wstring(worker) + L"-" + std::to_wstring(percent));
        window->SetDescText(L"desc " + std::to_wstring(percent));
      }
    });
  }
  // The UI thread reads the texts while the workers replace them.
  std::atomic<bool> done{false};
  // The workers are joined on another thread because joining here would block the UI thread's pump
  // while the workers post refreshes to it.
  std::thread joiner([&] {
    for (std::thread& w : workers) w.join();
    done = true;
  });
  const bool pumped = kit::PumpUntil([&] { return done.load(); });
  joiner.join();
  ASSERT_TRUE(pumped);
  // Refreshes handled while the workers were still writing may show earlier texts; this one reads
  // all three fields after the last write.
  window->PostRefresh(kRefreshProgress | kRefreshStep | kRefreshDesc);
  Settle();
  EXPECT_EQ(Control(L"lab_progress").text, L"100%");
  // The worker number before the '-' depends on which thread wrote last, so only the suffix is
  // compared.
  EXPECT_EQ(Control(L"lab_step").text.substr(Control(L"lab_step").text.find(L'-')), L"-100");
  EXPECT_EQ(Control(L"lab_desc").text, L"desc 100");
}

TEST_F(LauncherWndTest, SettersWithoutAWindowOnlyStore) {
  ProbeLog unopened;
  // With no CreateWnd the probe has no window to free it, so unique_ptr deletes it.
  auto pending = std::make_unique<LauncherWndProbe>(host, unopened, false);
  pending->SetProgress(30);
  pending->SetStepText(L"Checking");
  pending->ShowError(true);
  // The setters only keep the values: with no window nothing is posted, even for an error.
  EXPECT_TRUE(unopened.refreshes.empty());
}

TEST_F(LauncherWndTest, TheSettingsPlaceAndTitleOnlyAVisibleWindow) {
  struct Case {
    const char* name;
    int visible;
    int windowInits;
    LONG width;
  };
  const Case cases[] = {
      {"visible", 1, 1, 800},
      {"hidden", 0, 0, 960},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WndConfig config;
    config.wnd_visible = c.visible;
    config.wnd_title = L"My Game";
    // The settings ask for a width of 810 - 10 = 800; the hidden case expects 960, the skin's own
    // width, and gets no windowinit.
    config.wnd_rc = RECT{10, 20, 810, 520};
    config.wnd_close_rc = RECT{760, 4, 790, 28};
    Open(config);
    EXPECT_EQ(log.windowInits, c.windowInits);
    EXPECT_EQ(Title(), L"My Game") << "the name the window is made with";
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    EXPECT_EQ(rect.right - rect.left, c.width) << "the settings' size, or the skin's";
    EXPECT_EQ(IsWindowVisible(hwnd) != FALSE, c.visible != 0);
    if (c.visible) {
      const RECT close = Control(L"closebtn").pos;
      EXPECT_EQ(close.left, 760);
      EXPECT_EQ(close.bottom, 28);
    }
    DestroyWindow(hwnd);
    log = ProbeLog();
  }
}

TEST_F(LauncherWndTest, AWindowRectangleAtTheIntRangeIsHeldToIt) {
  constexpr LONG kMost = 2147483647;
  // The smallest LONG is written as -2147483647 - 1 because the literal 2147483648 does not fit in
  // an int.
  constexpr LONG kLeast = -2147483647 - 1;
  struct Case {
    const char* name;
    RECT wndRect;
    std::int64_t width;
    std::int64_t height;
  };
  // A right minus left of 4294967295 cannot be held in an int, so the expected width is held to
  // kMost.
  const Case cases[] = {
      {"as wide as the range", {kLeast, 0, kMost, 10}, kMost, 10},
      {"as high as the range", {0, kLeast, 10, kMost}, 10, kMost},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WndConfig config;
    config.wnd_visible = 1;
    config.wnd_rc = c.wndRect;
    Open(config);
    RECT rect{};
    GetWindowRect(hwnd, &rect);
    // The difference is taken in 64 bits so that it cannot overflow LONG even when the window
    // spans the whole range.
    EXPECT_EQ(std::int64_t{rect.right} - rect.left, c.width);
    EXPECT_EQ(std::int64_t{rect.bottom} - rect.top, c.height);
    DestroyWindow(hwnd);
    log = ProbeLog();
  }
}

TEST_F(LauncherWndTest, ThePresetIconIsTheWindowsBigAndSmallIcon) {
  kit::TempWorld world;
  // The icon is written to a temporary folder and loaded from that file, so the handle belongs to
  // the test and not to the window.
  const std::string file = world.WriteFile("game.ico", std::string("\0\0\1\0\1\0", 6));
  const std::wstring path(file.begin(), file.end());
  HICON icon = static_cast<HICON>(LoadImageW(nullptr, path.c_str(), IMAGE_ICON, 0, 0, LR_LOADFROMFILE));
  ASSERT_NE(icon, nullptr);
  Open(WndConfig(), false, icon);
  EXPECT_EQ(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(icon));
  EXPECT_EQ(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(icon));
  DestroyWindow(hwnd);
  // DestroyIcon succeeds only on a live handle, so this shows the window did not destroy the icon
  // it was given.
  EXPECT_TRUE(DestroyIcon(icon)) << "the window leaves the shared icon alive";
}

TEST_F(LauncherWndTest, TheSystemCloseAsksForTheExitAndOtherCommandsActAsUsual) {
  Open();
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
  // SC_CLOSE is turned into exactly one exit request to the host instead of the default close.
  EXPECT_EQ(host.exits, (std::vector<kit::ExitRequest>{{true, true}}));
  EXPECT_TRUE(IsWindow(hwnd)) << "the exit closes the window, not the command";
  SendMessageW(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(hwnd));
  EXPECT_EQ(host.exits.size(), 1u);
  // Minimising goes to the default handling and asks the host for nothing.
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(LauncherWndTest, PrivateMessagesFromTheHallAndTheGuard) {
  struct Case {
    const char* name;
    uint16_t status;
    UINT message;
    WPARAM wParam;
    std::vector<std::string> hostCalls;
    std::vector<std::string> hall;
    bool launcherVisible;
  };
  const Case cases[] = {
      {"show before the game runs", 20, kShowMessage, 1, {"ShowGameWnds(1)"}, {}, true},
      {"show while the game runs hides the launcher", 21, kShowMessage, 1, {"ShowGameWnds(1)"}, {}, false},
      {"hide", 5, kShowMessage, 0, {"ShowGameWnds(0)"}, {}, false},
      {"to front before the game runs", 5, kToFrontMessage, 0, {}, {}, true},
      {"to front while the game runs", 21, kToFrontMessage, 0, {"BringGameToFront"}, {}, true},
      {"hall up", 5, kHallResultMessage, 1, {}, {"connect(1)"}, true},
      {"hall lost", 5, kHallLostMessage, 1, {}, {"lost(1)"}, true},
      {"close game", 21, kCloseGameMessage, 0, {"CloseGame(0)"}, {"connect(0)"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open();
    // The status is set after Open and the host calls are cleared, so only the private message
    // under test is counted.
    host.status = c.status;
    host.calls.clear();
    PostMessageW(hwnd, c.message, c.wParam, 0);
    Settle();
    EXPECT_EQ(host.calls, c.hostCalls);
    // Settle's own retries are taken out of the hall log.
    EXPECT_EQ(log.hall, c.hall);
    EXPECT_EQ(IsWindowVisible(hwnd) != FALSE, c.launcherVisible);
    DestroyWindow(hwnd);
    log = ProbeLog();
  }
}

TEST_F(LauncherWndTest, ActivateRaisesTheGameWindowOrTheLauncher) {
  Open();
  // The game window is an ordinary window that starts minimised, so raising it must restore it as
  // well.
  HWND game = kit::CreatePlainWindow(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
  ASSERT_NE(game, nullptr);
  ShowWindow(game, SW_MINIMIZE);
  host.gameWnd = game;
  PostMessageW(hwnd, kActivateMessage, 0, 0);
  Settle();
  EXPECT_FALSE(IsIconic(game));
  EXPECT_TRUE(IsWindowVisible(game));
  EXPECT_EQ(GetForegroundWindow(), game);

  DestroyWindow(game);
  // host.gameWnd still holds the destroyed handle, so activating must fall back to showing the
  // launcher.
  window->ShowLauncher(false);
  PostMessageW(hwnd, kActivateMessage, 0, 0);
  Settle();
  EXPECT_TRUE(IsWindowVisible(hwnd)) << "with the game window gone, the launcher comes back";
}

TEST_F(LauncherWndTest, TheCommandLineMessageTakesTheWaitingRecords) {
  Open();
  // The second record holds the UTF-8 bytes of é, and the expected wide text shows records are
  // read as UTF-8.
  host.commandRecords = {MakeCommandRecord("game.exe /url=dv://a"), MakeCommandRecord("game.exe /x=\xC3\xA9")};
  // lParam carries the size of one record.
  PostMessageW(hwnd, kCommandLineMessage, 0, sizeof(CommandRecord));
  Settle();
  EXPECT_EQ(log.commandLines, (std::vector<std::wstring>{L"game.exe /url=dv://a", L"game.exe /x=\u00E9"}));
  // The first message took both records, so the second finds none waiting.
  PostMessageW(hwnd, kCommandLineMessage, 0, sizeof(CommandRecord));
  Settle();
  EXPECT_EQ(log.commandLines.size(), 2u) << "a message without waiting records passes nothing on";
}

}  // namespace
}  // namespace GAMELAUNCHER
