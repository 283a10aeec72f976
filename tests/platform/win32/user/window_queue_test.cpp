// Message queues of threads: posting from many threads, sending across threads, filters, WM_QUIT,
// timers, and what becomes of messages for a window that goes away.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <map>
#include <thread>
#include <vector>

#include "kit/message_pump.h"
#include "kit/temp_world.h"
#include "window_test_support.h"
#include "windows.h"

namespace {

using namespace window_test;
using kit::PumpUntil;

class MessageQueue : public ::testing::Test {
 protected:
  void SetUp() override { Log().Clear(); }

  kit::TempWorld world;
};

constexpr UINT kNumbered = WM_APP + 10;

TEST_F(MessageQueue, PostsFromThreeThreadsArriveInEachThreadsOrder) {
  HWND hwnd = CreateMessageWindow();
  ASSERT_NE(hwnd, nullptr);
  constexpr int kThreads = 3;
  constexpr int kEach = 300;
  std::vector<std::thread> workers;
  for (int t = 0; t < kThreads; ++t) {
    workers.emplace_back([hwnd, t] {
      for (int i = 0; i < kEach; ++i) ASSERT_TRUE(PostMessageW(hwnd, kNumbered, static_cast<WPARAM>(t), i));
    });
  }
  ASSERT_TRUE(PumpUntil([] { return Log().Count(kNumbered) == kThreads * kEach; }));
  for (auto& worker : workers) worker.join();

  std::map<WPARAM, LPARAM> next;
  for (const Seen& seen : Log().Of(kNumbered)) {
    EXPECT_EQ(seen.thread, ThisThread());
    EXPECT_EQ(seen.lParam, next[seen.wParam]++) << "from thread " << seen.wParam;
  }
  DestroyWindow(hwnd);
}

TEST_F(MessageQueue, SendingWaitsForTheOwningThreadAndReturnsItsResult) {
  HWND hwnd = CreateMessageWindow();
  EXPECT_EQ(SendMessageW(hwnd, kWhichThread, 0, 0), static_cast<LRESULT>(ThisThread()));  // direct call

  std::atomic<LRESULT> doubled{0};
  std::atomic<LRESULT> handledOn{0};
  std::thread worker([&] {
    doubled = SendMessageW(hwnd, kDouble, 21, 0);
    handledOn = SendMessageW(hwnd, kWhichThread, 0, 0);
  });
  ASSERT_TRUE(PumpUntil([&] { return handledOn != 0; }));
  worker.join();
  EXPECT_EQ(doubled, 42);
  EXPECT_EQ(handledOn, static_cast<LRESULT>(ThisThread()));
  DestroyWindow(hwnd);
}

// The procedure of the mutual-send test: on kPing it sends kDouble to the window in wParam.
LRESULT CALLBACK PingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_APP + 20) return SendMessageW(reinterpret_cast<HWND>(wParam), kDouble, 5, 0) + 1;
  return RecordingProc(hwnd, message, wParam, lParam);
}

TEST_F(MessageQueue, TwoThreadsSendingToEachOtherDoNotDeadlock) {
  std::atomic<HWND> windows[2] = {nullptr, nullptr};
  std::atomic<int> ready{0};
  std::atomic<LRESULT> results[2] = {0, 0};
  auto body = [&](int self) {
    HWND hwnd = CreateMessageWindow();
    SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(PingProc));
    windows[self] = hwnd;
    ++ready;
    while (ready < 2) std::this_thread::yield();
    // Each thread asks the other to ask it back, at the same time.
    results[self] = SendMessageW(windows[1 - self], WM_APP + 20, reinterpret_cast<WPARAM>(hwnd), 0);
    ++ready;
    PumpUntil([&] { return ready == 4; });  // keep answering until both are done
    DestroyWindow(hwnd);
  };
  std::thread first(body, 0);
  std::thread second(body, 1);
  first.join();
  second.join();
  EXPECT_EQ(results[0], 11);
  EXPECT_EQ(results[1], 11);
}

TEST_F(MessageQueue, PeekFiltersAndQuit) {
  HWND hwnd = CreateMessageWindow();
  MSG msg;
  ASSERT_TRUE(PostMessageW(hwnd, WM_APP + 1, 1, 0));
  ASSERT_TRUE(PostThreadMessageW(ThisThread(), WM_APP + 2, 2, 0));
  ASSERT_TRUE(PostMessageW(nullptr, WM_APP + 3, 3, 0));  // a thread message as well
  PostQuitMessage(7);

  EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.message, WM_APP + 1u);
  EXPECT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));  // thread messages only
  EXPECT_EQ(msg.message, WM_APP + 2u);
  EXPECT_EQ(msg.hwnd, nullptr);
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, WM_APP + 3, WM_APP + 3, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 3u);
  EXPECT_TRUE(PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, hwnd);
  EXPECT_FALSE(PeekMessageW(&msg, hwnd, 0, 0, PM_REMOVE));  // WM_QUIT belongs to no window
  // The quit request comes once the posted messages are gone.
  EXPECT_EQ(GetMessageW(&msg, nullptr, 0, 0), 0);
  EXPECT_EQ(msg.message, WM_QUIT);
  EXPECT_EQ(msg.wParam, 7u);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));

  EXPECT_TRUE(TranslateMessage(&(msg = MSG{hwnd, WM_KEYDOWN, 0x41, 0, 0, {0, 0}})));
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_CHAR, WM_CHAR, PM_REMOVE));  // no keyboard layout here
  EXPECT_FALSE(PostMessageW(hwnd, WM_COPYDATA, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_MESSAGE_SYNC_ONLY);
  EXPECT_FALSE(PostThreadMessageW(0x7FFFFFF0, WM_APP, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
  DestroyWindow(hwnd);
}

TEST_F(MessageQueue, DestroyingAWindowDropsWhatIsQueuedForIt) {
  HWND doomed = CreateMessageWindow();
  HWND other = CreateMessageWindow();
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(PostMessageW(doomed, kNumbered, 0, i));
  ASSERT_TRUE(PostMessageW(other, kNumbered, 0, 99));
  ASSERT_TRUE(SetTimer(doomed, 1, 10, nullptr));
  ASSERT_TRUE(DestroyWindow(doomed));

  MSG msg;
  std::vector<HWND> left;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) left.push_back(msg.hwnd);
  EXPECT_EQ(left, std::vector<HWND>{other});

  EXPECT_FALSE(PostMessageW(doomed, kNumbered, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  SetLastError(0);
  EXPECT_EQ(SendMessageW(doomed, kDouble, 1, 0), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  EXPECT_EQ(DispatchMessageW(&(msg = MSG{doomed, kNumbered, 0, 0, 0, {0, 0}})), 0);
  EXPECT_EQ(Log().Count(kNumbered), 0u);

  // A sender waiting on a window that goes away gets 0 instead of waiting for ever.
  std::atomic<bool> sending{false};
  std::atomic<LRESULT> result{-1};
  std::thread worker([&] {
    sending = true;
    result = SendMessageW(other, kDouble, 8, 0);
  });
  while (!sending) std::this_thread::yield();
  DestroyWindow(other);
  worker.join();
  EXPECT_EQ(result, 0);
}

TEST_F(MessageQueue, WindowsOfAnEndedThreadAreGone) {
  std::atomic<HWND> made{nullptr};
  std::thread([&] { made = CreateMessageWindow(); }).join();
  EXPECT_FALSE(IsWindow(made));
  EXPECT_FALSE(PostMessageW(made, kNumbered, 0, 0));
}

TEST_F(MessageQueue, AQueueHoldsTenThousandPostedMessages) {
  DWORD self = ThisThread();
  for (int i = 0; i < 10000; ++i) ASSERT_TRUE(PostThreadMessageW(self, kNumbered, 0, i)) << i;
  EXPECT_FALSE(PostThreadMessageW(self, kNumbered, 0, 10000));
  EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
}

std::atomic<int> callbackRuns{0};
std::atomic<DWORD> callbackThread{0};
void CALLBACK CountingTimer(HWND, UINT message, UINT_PTR, DWORD) {
  if (message == WM_TIMER) ++callbackRuns;
  callbackThread = ThisThread();
}

TEST_F(MessageQueue, TimersFireOnTheOwningThreadUntilKilled) {
  HWND hwnd = CreateMessageWindow();
  EXPECT_EQ(SetTimer(hwnd, 5, 10, nullptr), 5u);
  ASSERT_TRUE(PumpUntil([] { return Log().Count(WM_TIMER) >= 3; }));
  for (const Seen& seen : Log().Of(WM_TIMER)) {
    EXPECT_EQ(seen.wParam, 5u);
    EXPECT_EQ(seen.thread, ThisThread());
  }
  ASSERT_TRUE(KillTimer(hwnd, 5));
  EXPECT_FALSE(KillTimer(hwnd, 5));

  // After the kill, a slower timer fires twice while the killed one stays silent.
  auto firedWith = [](WPARAM id) {
    size_t count = 0;
    for (const Seen& seen : Log().Of(WM_TIMER)) count += seen.wParam == id ? 1 : 0;
    return count;
  };
  size_t killedFired = firedWith(5);
  ASSERT_TRUE(SetTimer(hwnd, 6, 60, nullptr));
  ASSERT_TRUE(PumpUntil([&] { return firedWith(6) == 2; }));
  EXPECT_EQ(firedWith(5), killedFired);
  KillTimer(hwnd, 6);

  // A thread timer with a callback: DispatchMessageW calls it on this thread.
  UINT_PTR id = SetTimer(nullptr, 0, 10, CountingTimer);
  ASSERT_NE(id, 0u);
  ASSERT_TRUE(PumpUntil([] { return callbackRuns >= 2; }));
  EXPECT_EQ(callbackThread, ThisThread());
  EXPECT_TRUE(KillTimer(nullptr, id));

  // A posted WM_TIMER cannot make DispatchMessageW call an address the poster chose.
  int before = callbackRuns;
  MSG forged{nullptr, WM_TIMER, 77, reinterpret_cast<LPARAM>(CountingTimer), 0, {0, 0}};
  DispatchMessageW(&forged);
  EXPECT_EQ(callbackRuns, before);

  // Timers belong to the thread of their window.
  std::atomic<UINT_PTR> fromWorker{1};
  std::atomic<DWORD> error{0};
  std::thread([&] {
    fromWorker = SetTimer(hwnd, 9, 10, nullptr);
    error = GetLastError();
  }).join();
  EXPECT_EQ(fromWorker, 0u);
  EXPECT_EQ(error, ERROR_ACCESS_DENIED);
  DestroyWindow(hwnd);
}

// A loop slower than its timers finds every timer due each time it looks: each timer still gets
// its turn, the longest overdue first, none starved by one earlier in the list.
TEST_F(MessageQueue, ALoopSlowerThanItsTimersStillServesEachOfThem) {
  HWND hwnd = CreateMessageWindow();
  ASSERT_TRUE(SetTimer(hwnd, 1, 10, nullptr));
  ASSERT_TRUE(SetTimer(hwnd, 2, 10, nullptr));
  std::map<WPARAM, int> fired;
  MSG msg;
  for (int taken = 0; taken < 6 && GetMessageW(&msg, nullptr, 0, 0) > 0;) {
    if (msg.message != WM_TIMER) continue;
    ++fired[msg.wParam];
    ++taken;
    // The handler outlasts both periods.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(25);
    while (std::chrono::steady_clock::now() < until) {
    }
  }
  EXPECT_EQ(fired[1], 3);
  EXPECT_EQ(fired[2], 3);
  KillTimer(hwnd, 1);
  KillTimer(hwnd, 2);
  DestroyWindow(hwnd);
}

}  // namespace
