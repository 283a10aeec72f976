// A person in front of this process's Swjoy login window, played on this thread's timer while the
// window's modal loop runs: once the page window shows, one act, then nothing more.
#pragma once

#include <string>
#include <vector>

#include "windows.h"

namespace swjoy_test {

class SwjoyLoginPlay {
 public:
  enum class Act {
    kLandOn,         // the page completes each address in turn
    kCloseButton,    // a click on the frame's "closeBtn"
    kTitleBarClose,  // the system close of the frame's title bar
    // another program posts the frame the code message with a pointer of its own, then the system
    // close follows
    kForeignCodeMessage,
  };

  explicit SwjoyLoginPlay(Act act, std::vector<std::wstring> addresses = {});
  ~SwjoyLoginPlay();
  SwjoyLoginPlay(const SwjoyLoginPlay&) = delete;
  SwjoyLoginPlay& operator=(const SwjoyLoginPlay&) = delete;

  // The frame and page windows as they were when the act was played; null before.
  HWND frame() const { return frame_; }
  HWND page() const { return page_; }
  RECT frameRect() const { return frameRect_; }
  RECT pageRect() const { return pageRect_; }
  // The page the browser control had been sent to.
  const std::wstring& pageUrl() const { return pageUrl_; }

 private:
  static void CALLBACK OnTick(HWND hwnd, UINT message, UINT_PTR id, DWORD time);
  void Tick();

  const Act act_;
  const std::vector<std::wstring> addresses_;
  UINT_PTR timer_ = 0;
  HWND frame_ = nullptr;
  HWND page_ = nullptr;
  RECT frameRect_{};
  RECT pageRect_{};
  std::wstring pageUrl_;
};

}  // namespace swjoy_test
