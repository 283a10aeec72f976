// Hands a return link from the process the URL scheme starts to the process that opened the
// sign-in page: only that one holds the nonce and the login callback. The first process keeps a
// listener (a message-only window named after the scheme, on a thread the listener owns); a later
// process finds it and sends the link with WM_COPYDATA.
//
// Threads: the handler runs on the listener's thread, outside its lock, once per forwarded link,
// in order. The destructor stops the thread and joins it; no handler runs after it returns.
#pragma once

#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "win32/types.h"

namespace PelmorSDKPC {

class PLSDKUrlForward {
 public:
  using Handler = std::function<void(const std::string& url)>;

  // Starts listening; listening() tells whether the window could be made.
  explicit PLSDKUrlForward(Handler handler);
  ~PLSDKUrlForward();
  PLSDKUrlForward(const PLSDKUrlForward&) = delete;
  PLSDKUrlForward& operator=(const PLSDKUrlForward&) = delete;

  bool listening() const { return window_ != nullptr; }

  // Sends the link to the listening process; false when there is none or it did not take it.
  static bool forward(const std::string& url);

 private:
  void run(std::promise<HWND>* made);
  static LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

  Handler handler_;
  std::mutex mutex_;
  std::deque<std::string> received_;
  HWND window_ = nullptr;
  std::thread thread_;
};

}  // namespace PelmorSDKPC
