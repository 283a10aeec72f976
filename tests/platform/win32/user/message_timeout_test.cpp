// SendMessageTimeoutW: answers within the time, time-outs that leave the caller's memory alone,
// SMTO_ABORTIFHUNG on a thread or process that stopped looking at its queue, and SMTO_BLOCK.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>

#include "kit/child_process.h"
#include "kit/message_pump.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "window_test_support.h"
#include "windows.h"

namespace {

using namespace std::chrono_literals;
using namespace window_test;
using kit::PumpUntil;

constexpr UINT kFreezeWindow = WM_APP + 60;  // the child's window writes the file in its title, then blocks
constexpr auto kChildHungAfter = 1000ms;     // the freezing child's hung rule

// A thread with a window that handles nothing until it is let go, then pumps until its window is
// destroyed.
class BusyWindowThread {
 public:
  BusyWindowThread() {
    thread_ = std::thread([this] {
      HWND hwnd = CreateMessageWindow();
      window_.set_value(hwnd);
      released_.get_future().wait();
      kit::PumpUntil([this] { return done_.load(); }, 60s);
      DestroyWindow(hwnd);
    });
    hwnd_ = window_.get_future().get();
  }
  ~BusyWindowThread() {
    Release();
    done_ = true;
    PostMessageW(hwnd_, WM_NULL, 0, 0);
    thread_.join();
  }
  HWND hwnd() const { return hwnd_; }
  void Release() {
    if (!releasedOnce_.exchange(true)) released_.set_value();
  }

 private:
  std::promise<HWND> window_;
  std::promise<void> released_;
  std::atomic<bool> releasedOnce_{false};
  std::atomic<bool> done_{false};
  HWND hwnd_ = nullptr;
  std::thread thread_;
};

// The hung rule of this process for one test.
class HungAfter {
 public:
  explicit HungAfter(std::chrono::milliseconds after) {
    win32_standin::MessageLimits limits;
    limits.hungAfter = after;
    previous_ = win32_standin::SetMessageLimits(limits);
  }
  ~HungAfter() { win32_standin::SetMessageLimits(previous_); }

 private:
  win32_standin::MessageLimits previous_;
};

class MessageTimeout : public ::testing::Test {
 protected:
  void SetUp() override { Log().Clear(); }

  kit::TempWorld world;
};

TEST_F(MessageTimeout, AnswersFromTheOwnThreadAndFromAnotherThreadThatPumps) {
  HWND hwnd = CreateMessageWindow();
  DWORD_PTR result = 0;
  // On the window's own thread the procedure is called even with no time at all.
  ASSERT_TRUE(SendMessageTimeoutW(hwnd, kDouble, 4, 0, SMTO_ABORTIFHUNG, 0, &result));
  EXPECT_EQ(result, 8u);

  std::atomic<bool> sent{false};
  std::atomic<DWORD_PTR> fromWorker{0};
  std::thread worker([&] {
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutW(hwnd, kDouble, 21, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 20000, &answer)) fromWorker = answer;
    sent = true;
  });
  ASSERT_TRUE(PumpUntil([&] { return sent.load(); }));
  worker.join();
  EXPECT_EQ(fromWorker, 42u);
  DestroyWindow(hwnd);
}

TEST_F(MessageTimeout, ABusyThreadTimesOutAndLaterHandlesACopyOfThePayload) {
  BusyWindowThread busy;
  auto payload = std::make_unique<std::string>("what the hall is told");
  COPYDATASTRUCT data{7, static_cast<DWORD>(payload->size()), payload->data()};
  DWORD_PTR result = 5;
  SetLastError(0);
  EXPECT_FALSE(SendMessageTimeoutW(busy.hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_NORMAL, 50,
                                   &result));
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
  EXPECT_EQ(result, 5u) << "nothing is written on a time-out";
  payload.reset();  // the caller's memory is gone before the window gets to the message
  busy.Release();
  ASSERT_TRUE(kit::WaitUntil([] { return Log().Count(WM_COPYDATA) == 1; }));
  EXPECT_EQ(Log().Of(WM_COPYDATA)[0].payload, "what the hall is told");
}

TEST_F(MessageTimeout, AbortIfHungGivesUpAtOnceOnAThreadThatStoppedLookingAtItsQueue) {
  HungAfter rule(0ms);
  BusyWindowThread busy;
  // Without the flag the call would wait the whole minute for the busy thread.
  auto call = std::async(std::launch::async, [&] {
    SetLastError(0);
    BOOL answered = SendMessageTimeoutW(busy.hwnd(), kDouble, 1, 0, SMTO_ABORTIFHUNG, 60000, nullptr) != 0;
    return std::make_pair(answered, GetLastError());
  });
  ASSERT_EQ(call.wait_for(20s), std::future_status::ready) << "the call waited for a hung thread";
  busy.Release();
  auto [answered, error] = call.get();
  EXPECT_FALSE(answered);
  EXPECT_EQ(error, ERROR_TIMEOUT);
}

TEST_F(MessageTimeout, BlockKeepsTheCallerFromHandlingWhatIsSentToItsWindows) {
  struct Case {
    const char* name;
    UINT flags;
    bool handledDuringTheWait;
  } cases[] = {{"normal", SMTO_NORMAL, true}, {"block", SMTO_BLOCK, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BusyWindowThread busy;
    std::promise<HWND> callerWindow;
    std::atomic<bool> callerReturned{false};
    std::atomic<bool> handledBeforeReturn{false};
    std::atomic<bool> stop{false};
    std::thread caller([&] {
      HWND own = CreateMessageWindow();
      callerWindow.set_value(own);
      SendMessageTimeoutW(busy.hwnd(), kDouble, 1, 0, c.flags, 3000, nullptr);
      handledBeforeReturn = Log().Count(kWhichThread) > 0;
      callerReturned = true;
      PumpUntil([&] { return stop.load(); }, 60s);
      DestroyWindow(own);
    });
    HWND own = callerWindow.get_future().get();
    DWORD_PTR handler = 0;
    EXPECT_TRUE(SendMessageTimeoutW(own, kWhichThread, 0, 0, SMTO_NORMAL, 30000, &handler));
    EXPECT_TRUE(kit::WaitUntil([&] { return callerReturned.load(); }));
    EXPECT_EQ(handledBeforeReturn.load(), c.handledDuringTheWait);
    stop = true;
    PostMessageW(own, WM_NULL, 0, 0);
    caller.join();
    Log().Clear();
  }
}

// A process whose window, told kFreezeWindow, writes args[0] and stops looking at its queue.
KIT_CHILD_MODE(freezing_window) {
  win32_standin::MessageLimits limits;
  limits.hungAfter = kChildHungAfter;
  win32_standin::SetMessageLimits(limits);
  HWND hwnd = CreateTopLevel(L"Freezing", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    if (msg.message == kFreezeWindow) {
      std::ofstream(args.at(0)) << "frozen";
      std::promise<void>().get_future().wait();  // until the test kills the process
    }
    DispatchMessageW(&msg);
  }
  return hwnd ? 0 : 1;
}

TEST_F(MessageTimeout, AnotherProcessesFrozenWindowTimesOutAndIsSeenHung) {
  const std::string frozen = world.Path("frozen");
  auto child = kit::ChildProcess::StartMode("freezing_window", {frozen});
  HWND hwnd = nullptr;
  ASSERT_TRUE(kit::WaitUntil([&] { return (hwnd = FindWindowW(nullptr, L"Freezing")) != nullptr; }));
  DWORD_PTR result = 0;
  ASSERT_EQ(SendMessageW(hwnd, kDouble, 1, 0), 2) << "the child pumps its queue";
  ASSERT_TRUE(SendMessageTimeoutW(hwnd, kDouble, 8, 0, SMTO_ABORTIFHUNG, 20000, &result));
  EXPECT_EQ(result, 16u) << "a process that pumps is not hung";

  ASSERT_TRUE(PostMessageW(hwnd, kFreezeWindow, 0, 0));
  ASSERT_TRUE(kit::WaitUntil([&] { return std::ifstream(frozen).good(); }));
  // Waiting out more than the child's hung rule, so that it is hung by the next call.
  SetLastError(0);
  const UINT longerThanTheRule = static_cast<UINT>(kChildHungAfter.count()) + 200;
  EXPECT_FALSE(SendMessageTimeoutW(hwnd, kDouble, 8, 0, SMTO_NORMAL, longerThanTheRule, &result));
  EXPECT_EQ(GetLastError(), ERROR_TIMEOUT);
  auto call = std::async(std::launch::async, [&] {
    SetLastError(0);
    BOOL answered = SendMessageTimeoutW(hwnd, kDouble, 8, 0, SMTO_ABORTIFHUNG, 60000, nullptr) != 0;
    return std::make_pair(answered, GetLastError());
  });
  ASSERT_EQ(call.wait_for(20s), std::future_status::ready) << "the call waited for a hung process";
  auto [answered, error] = call.get();
  EXPECT_FALSE(answered);
  EXPECT_EQ(error, ERROR_TIMEOUT);
}

}  // namespace
