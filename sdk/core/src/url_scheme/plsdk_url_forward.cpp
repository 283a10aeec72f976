/*
 * Lets one process hand a URL to another that listens for it. The constructor starts a thread that
 * registers a message-only window class named after the URL scheme, and waits until the window
 * exists. forward finds that window by class name and sends the URL as WM_COPYDATA. windowProc
 * copies the bytes into received_ and posts kReceived, and the loop in run drains received_ and
 * calls handler_ outside the window procedure. The destructor posts kStop, which destroys the
 * window and ends the loop, then joins.
 */
#include "sdk/core/url_scheme/plsdk_url_forward.h"

#include <future>

#include "sdk/base/log/plsdk_logger.h"
#include "sdk/base/settings/plsdk_settings.h"
#include "windows.h"

namespace PelmorSDKPC {
namespace {

constexpr const char* kTag = "PLSDKUrlForward";
// Posted by the destructor; windowProc destroys the window and quits the loop.
constexpr UINT kStop = WM_APP + 1;
// A sent message is handled inside GetMessageW, which does not return for it: this posted one
// wakes the loop to hand the link over outside the window procedure.
constexpr UINT kReceived = WM_APP + 2;
// Tells the link from any other WM_COPYDATA.
constexpr ULONG_PTR kUrlData = 0x504C5531;  // "PLU1"

// Widened byte by byte, which matches the scheme only when it is ASCII.
std::wstring className() {
  const std::string scheme = Settings::Interface::kUrlScheme;
  return L"PelmorSDKUrlForward:" + std::wstring(scheme.begin(), scheme.end());
}

}  // namespace

PLSDKUrlForward::PLSDKUrlForward(Handler handler) : handler_(std::move(handler)) {
  std::promise<HWND> made;
  std::future<HWND> window = made.get_future();
  // The promise is local, and run uses it only until set_value; window.get() keeps the constructor
  // here until then.
  thread_ = std::thread(&PLSDKUrlForward::run, this, &made);
  window_ = window.get();
}

PLSDKUrlForward::~PLSDKUrlForward() {
  // window_ is null when creation failed; run has then already returned, so the join does not
  // wait.
  if (window_) PostMessageW(window_, kStop, 0, 0);
  thread_.join();
}

void PLSDKUrlForward::run(std::promise<HWND>* made) {
  const std::wstring name = className();
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = &PLSDKUrlForward::windowProc;
  windowClass.lpszClassName = name.c_str();
  RegisterClassExW(&windowClass);
  HWND window = CreateWindowExW(0, name.c_str(), name.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  // Stored before set_value, so windowProc finds the object for any message after creation.
  if (window) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  made->set_value(window);  // the promise is gone after this
  if (!window) {
    PLSDKLogger::getInstance()->logf(PLSDKLogLevel::ERROR, kTag, "Cannot listen for forwarded URLs. winerr={}",
                                     GetLastError());
    return;
  }
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    DispatchMessageW(&message);
    // Drains after every dispatched message, not only kReceived, so no queued link waits for a
    // further message.
    for (;;) {
      std::string url;
      {
        std::lock_guard<std::mutex> lock(mutex_);
        if (received_.empty()) break;
        url = std::move(received_.front());
        received_.pop_front();
      }
      // The lock is released first, so windowProc can queue more links while the handler runs on
      // this thread.
      if (handler_) handler_(url);
    }
  }
}

LRESULT PLSDKUrlForward::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<PLSDKUrlForward*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  // self is null until GWLP_USERDATA is set; such messages go to DefWindowProcW.
  if (message == WM_COPYDATA && self) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    if (!data || data->dwData != kUrlData) return FALSE;
    {
      std::lock_guard<std::mutex> lock(self->mutex_);
      // lpData is valid only while SendMessageW runs, so the bytes are copied here.
      self->received_.emplace_back(static_cast<const char*>(data->lpData), data->cbData);
    }
    PostMessageW(hwnd, kReceived, 0, 0);
    // TRUE tells the sender the link was taken; forward returns true only then.
    return TRUE;
  }
  if (message == kStop) {
    DestroyWindow(hwnd);
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(hwnd, message, wParam, lParam);
}

// SendMessageW blocks until the listener's windowProc returns, which is when the link is queued,
// not when it is handled. Returns false when no window of this class exists or it refused the
// data.
bool PLSDKUrlForward::forward(const std::string& url) {
  const std::wstring name = className();
  HWND listener = FindWindowExW(HWND_MESSAGE, nullptr, name.c_str(), nullptr);
  if (!listener) {
    PLSDKLogger::getInstance()->logf(PLSDKLogLevel::WARN, kTag, "No process listens for forwarded URLs.");
    return false;
  }
  COPYDATASTRUCT data{};
  data.dwData = kUrlData;
  data.cbData = static_cast<DWORD>(url.size());
  data.lpData = const_cast<char*>(url.data());
  return SendMessageW(listener, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data)) == TRUE;
}

}  // namespace PelmorSDKPC
