/*
 * Acts as a person at the login window through a 20 ms thread timer that fires while the window's
 * modal loop runs. The constructor makes itself the thread's play and starts the timer. Each tick
 * looks for a visible page window of the login class that holds the browser control. The first
 * tick that finds one stops the timer, records the owner frame, both rectangles and the control's
 * address, and then performs the single act. The destructor stops any timer that is still running
 * and clears the thread's play.
 */
#include "swjoy_login_play.h"

#include <vector>

#include "UIlib.h"

namespace swjoy_test {
namespace {

namespace Inspect = DuiLib::Inspect;

// The timer callback receives no object, so it finds the play through this thread-local pointer; a
// second play on the same thread replaces the first.
thread_local SwjoyLoginPlay* playOfThread = nullptr;

// The shown page window of the login: the one of the class that holds the browser control.
HWND ShownLoginPage() {
  for (HWND hwnd : Inspect::WindowsOfClass(L"SWLoginWnd")) {
    if (IsWindowVisible(hwnd) && Inspect::ReadControl(hwnd, L"ActiveXIE")) return hwnd;
  }
  return nullptr;
}

}  // namespace

SwjoyLoginPlay::SwjoyLoginPlay(Act act, std::vector<std::wstring> addresses)
    : act_(act), addresses_(std::move(addresses)) {
  playOfThread = this;
  timer_ = SetTimer(nullptr, 0, 20, &SwjoyLoginPlay::OnTick);
}

SwjoyLoginPlay::~SwjoyLoginPlay() {
  if (timer_) KillTimer(nullptr, timer_);
  playOfThread = nullptr;
}

void CALLBACK SwjoyLoginPlay::OnTick(HWND, UINT, UINT_PTR, DWORD) {
  if (playOfThread) playOfThread->Tick();
}

void SwjoyLoginPlay::Tick() {
  // A tick that is already queued after the timer was killed does nothing.
  if (!timer_) return;
  page_ = ShownLoginPage();
  if (!page_) return;
  KillTimer(nullptr, timer_);
  timer_ = 0;
  // The frame is the page window's owner, and the close acts are sent to it.
  frame_ = GetWindow(page_, GW_OWNER);
  GetWindowRect(frame_, &frameRect_);
  GetWindowRect(page_, &pageRect_);
  pageUrl_ = Inspect::ReadControl(page_, L"ActiveXIE")->url;
  switch (act_) {
    case Act::kLandOn:
      for (const std::wstring& address : addresses_)
        Inspect::FireDocumentComplete(page_, L"ActiveXIE", address.c_str());
      break;
    case Act::kCloseButton:
      Inspect::Click(frame_, L"closeBtn");
      break;
    case Act::kTitleBarClose:
      PostMessageW(frame_, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
    case Act::kForeignCodeMessage:
      PostMessageW(frame_, 0x406, 0x1234, 0);
      PostMessageW(frame_, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }
}

}  // namespace swjoy_test
