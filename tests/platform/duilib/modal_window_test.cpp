// Modal windows: the nested loop, its result, its owner, and driving it from another thread.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "duilib_test_support.h"
#include "kit/wait.h"

namespace {

using namespace duilib_test;
namespace Inspect = DuiLib::Inspect;

// Tests ShowModal, the nested message loop of a toolkit window: the value it returns for the close
// button, for a mapped button, for the system close command and for a quit message; how it
// disables and then re-enables an owner; and that it refuses to run without a window of the
// calling thread. In most tests a driver thread polls with kit::WaitUntil until a window of the
// class appears, then clicks through Inspect while the window's own thread sits in ShowModal.
// SevenBox adds a button that ends the loop with 7. In the skin, closebtn floats in the box's top
// right corner.
const char* const kBoxSkin =
    "<VerticalLayout name=\"root\">"
    "  <Label name=\"content\" text=\"Continue?\" height=\"40\"/>"
    "  <Button name=\"btn_apply\" text=\"Seven\" height=\"30\"/>"
    "  <Button name=\"closebtn\" float=\"true\" pos=\"370,0,400,30\"/>"
    "</VerticalLayout>";

// "btn_apply" closes the window with 7.
class SevenBox : public TestWindow {
 public:
  SevenBox() : TestWindow(L"SevenBox", L"XML_BOX") {}
  // The value passed to Close becomes ShowModal's return value, so a click on btn_apply makes
  // ShowModal return 7.
  void OnApply(DuiLib::TNotifyUI& /*msg*/) { Close(7); }

  DUI_DECLARE_MESSAGE_MAP()
};

// Only btn_apply is mapped here; other clicks fall through to TestWindow's map, which ends the
// loop with IDOK for closebtn.
DUI_BEGIN_MESSAGE_MAP(SevenBox, TestWindow)
DUI_ON_CLICK_CTRNAME(L"btn_apply", OnApply)
DUI_END_MESSAGE_MAP()

class ModalWindow : public DuiTest {
 protected:
  void SetUp() override {
    DuiTest::SetUp();
    AddSkin("XML_BOX", Skin(kBoxSkin));
  }
};

// Waits for the window of the class, then clicks the control; false when either never shows up.
bool ClickWhenShown(const wchar_t* className, const wchar_t* control) {
  HWND hwnd = nullptr;
  // The assignment inside the predicate keeps the last handle found, so the click goes to the
  // window that ended the wait.
  if (!kit::WaitUntil([&] { return (hwnd = Inspect::FirstWindowOfClass(className)) != nullptr; })) return false;
  return Inspect::Click(hwnd, control);
}

TEST_F(ModalWindow, AWorkerClicksCloseAndTheLoopReturnsTheResult) {
  SevenBox box;
  // The window must belong to this thread before ShowModal runs here; the driver starts afterwards
  // and waits for the class to appear.
  ASSERT_NE(box.CreateTopLevel(nullptr, WS_POPUP), nullptr);
  std::atomic<bool> clicked{false};
  std::thread driver([&] { clicked = ClickWhenShown(L"SevenBox", L"closebtn"); });

  UINT result = box.ShowModal();
  driver.join();
  EXPECT_TRUE(clicked);
  EXPECT_EQ(result, static_cast<UINT>(IDOK));
  // Once the loop has ended through closebtn, the object has no handle and no SevenBox window is
  // left.
  EXPECT_EQ(box.GetHWND(), nullptr);
  EXPECT_EQ(Inspect::FirstWindowOfClass(L"SevenBox"), nullptr);
}

TEST_F(ModalWindow, RunsOnAWorkerThreadAndIsDrivenFromThisOne) {
  std::atomic<UINT> result{0};
  std::atomic<DWORD> loopThread{0};
  std::atomic<bool> done{false};
  // Window and loop both live on the ui thread, so every Inspect call below crosses threads.
  // loopThread is stored before creation, so it can be compared with the window's owning thread.
  std::thread ui([&] {
    SevenBox box;
    loopThread = GetCurrentThreadId();
    if (box.CreateTopLevel(nullptr, WS_POPUP)) result = box.ShowModal();
    done = true;
  });
  HWND hwnd = nullptr;
  ASSERT_TRUE(kit::WaitUntil([&] { return (hwnd = Inspect::FirstWindowOfClass(L"SevenBox")) != nullptr; }));
  EXPECT_EQ(GetWindowThreadProcessId(hwnd, nullptr), loopThread.load());
  std::optional<Inspect::ControlState> content = Inspect::ReadControl(hwnd, L"content");
  ASSERT_TRUE(content);
  EXPECT_EQ(content->text, L"Continue?");
  EXPECT_TRUE(IsWindowVisible(hwnd)) << "the modal loop shows the window";

  ASSERT_TRUE(Inspect::Click(hwnd, L"btn_apply"));
  // done is set only after ShowModal has returned on the ui thread, so result is final when it is
  // read.
  ASSERT_TRUE(kit::WaitUntil([&] { return done.load(); }));
  ui.join();
  EXPECT_EQ(result, 7u);
}

TEST_F(ModalWindow, TheSystemCloseCommandGivesZero) {
  SevenBox box;
  HWND hwnd = box.CreateTopLevel(nullptr, WS_POPUP);
  ASSERT_NE(hwnd, nullptr);
  // Posted from another thread, SC_CLOSE waits in the queue until the loop pumps it. It ends the
  // loop with 0 and destroys the window.
  std::thread closer([hwnd] { PostMessageW(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0); });
  EXPECT_EQ(box.ShowModal(), 0u);
  closer.join();
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(ModalWindow, TheOwnerIsDisabledUntilTheLoopEnds) {
  TestWindow owner(L"OwnerWindow", L"XML_BOX");
  HWND ownerHwnd = owner.CreateTopLevel();
  ASSERT_NE(ownerHwnd, nullptr);
  SevenBox box;
  ASSERT_NE(box.CreateTopLevel(ownerHwnd, WS_POPUP), nullptr);

  std::atomic<bool> disabledMeanwhile{false};
  std::thread driver([&] {
    HWND hwnd = nullptr;
    if (!kit::WaitUntil([&] { return (hwnd = Inspect::FirstWindowOfClass(L"SevenBox")) != nullptr; })) return;
    // The loop disables the owner before it takes its first message, such as this click.
    Inspect::RunOnWindowThread(hwnd,
                               [&](DuiLib::CPaintManagerUI&) { disabledMeanwhile = !IsWindowEnabled(ownerHwnd); });
    // This click ends the loop with IDOK, after the owner's state has been sampled on the window
    // thread.
    Inspect::Click(hwnd, L"closebtn");
  });
  EXPECT_EQ(box.ShowModal(), static_cast<UINT>(IDOK));
  driver.join();
  EXPECT_TRUE(disabledMeanwhile);
  // After ShowModal returns, the owner is enabled again.
  EXPECT_TRUE(IsWindowEnabled(ownerHwnd));
  DestroyWindow(ownerHwnd);
}

TEST_F(ModalWindow, AQuitEndsTheLoopAndReachesTheOuterLoop) {
  constexpr UINT kQuitPlease = WM_APP + 1;
  SevenBox box;
  // The custom message makes the handler post WM_QUIT with exit code 5 and mark the message
  // handled.
  box.onCustom = [](UINT msg, WPARAM, LPARAM, BOOL& handled) {
    if (msg == kQuitPlease) {
      PostQuitMessage(5);
      handled = TRUE;
    }
    return LRESULT{0};
  };
  HWND hwnd = box.CreateTopLevel(nullptr, WS_POPUP);
  ASSERT_NE(hwnd, nullptr);
  // Posted before the loop starts, so it is among the first messages the loop takes.
  PostMessageW(hwnd, kQuitPlease, 0, 0);
  EXPECT_EQ(box.ShowModal(), 0u);
  // The quit ends the loop with 0 but does not destroy the window; the quit message is then
  // expected back in this thread's queue with wParam 5, for an outer loop to see.
  EXPECT_TRUE(IsWindow(hwnd)) << "the window stays";
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 5u);
  DestroyWindow(hwnd);
}

TEST_F(ModalWindow, AWindowThatDeletesItselfStillHandsBackItsResult) {
  bool finalSeen = false;
  // Allocated with new and never deleted by the test: deleteOnFinal has the window delete itself
  // on its final message. After ShowModal the pointer must not be used, yet the 7 still comes
  // back.
  auto* box = new SevenBox;
  box->deleteOnFinal = true;
  box->onFinal = [&finalSeen] { finalSeen = true; };
  ASSERT_NE(box->CreateTopLevel(nullptr, WS_POPUP), nullptr);
  std::thread driver([] { ClickWhenShown(L"SevenBox", L"btn_apply"); });
  EXPECT_EQ(box->ShowModal(), 7u);
  driver.join();
  EXPECT_TRUE(finalSeen);
}

TEST_F(ModalWindow, WithoutAWindowOfThisThreadThereIsNoLoop) {
  SevenBox box;
  // Before any window exists the loop does not start and -1 comes back; a call from a thread that
  // does not own the window gets -1 too.
  EXPECT_EQ(box.ShowModal(), static_cast<UINT>(-1));
  ASSERT_NE(box.CreateTopLevel(nullptr, WS_POPUP), nullptr);
  UINT elsewhere = 0;
  std::thread other([&] { elsewhere = box.ShowModal(); });
  other.join();
  EXPECT_EQ(elsewhere, static_cast<UINT>(-1));
  DestroyWindow(box.GetHWND());
}

}  // namespace
