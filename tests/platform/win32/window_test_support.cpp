/*
 * Records every message that reaches a window of the "RecordingWindow" class into one process-wide
 * log, so tests can check what arrived, in what order, on which thread and with what WM_COPYDATA
 * bytes. RecordingProc appends a Seen to Log() before it answers, replies to kDouble and
 * kWhichThread itself and hands everything else to DefWindowProcW. The class is registered once on
 * first use by the window creators. Each log method holds the mutex, so windows on several threads
 * may log at once while a test reads copies.
 */
#include "window_test_support.h"

#include <algorithm>

namespace window_test {

// Takes the mutex, so procedures running on different threads can append at the same time.
void MessageLog::Add(Seen seen) {
  std::lock_guard<std::mutex> guard(lock_);
  seen_.push_back(std::move(seen));
}

// Returns a copy, so the caller can walk it while other threads keep adding.
std::vector<Seen> MessageLog::All() {
  std::lock_guard<std::mutex> guard(lock_);
  return seen_;
}

std::vector<Seen> MessageLog::Of(UINT message) {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<Seen> matching;
  for (const Seen& seen : seen_) {
    if (seen.message == message) matching.push_back(seen);
  }
  return matching;
}

// Gives the message numbers of one window in arrival order.
std::vector<UINT> MessageLog::Numbers(HWND hwnd) {
  std::lock_guard<std::mutex> guard(lock_);
  std::vector<UINT> numbers;
  for (const Seen& seen : seen_) {
    if (seen.hwnd == hwnd) numbers.push_back(seen.message);
  }
  return numbers;
}

size_t MessageLog::Count(UINT message) {
  std::lock_guard<std::mutex> guard(lock_);
  size_t count = 0;
  for (const Seen& seen : seen_) count += seen.message == message ? 1 : 0;
  return count;
}

void MessageLog::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  seen_.clear();
}

MessageLog& Log() {
  // A function-local static, built on the first call and shared by every window and test in the
  // process.
  static MessageLog log;
  return log;
}

// gettid gives the id of the calling thread, narrowed to DWORD so it compares with the ids stored
// in Seen.
DWORD ThisThread() { return static_cast<DWORD>(gettid()); }

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  Seen seen{hwnd, message, wParam, lParam, ThisThread(), {}};
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
    // The payload bytes are copied while the message is being handled, so the log keeps them once
    // the sender's buffer is gone.
    seen.payload.assign(static_cast<const char*>(data->lpData), data->cbData);
  }
  Log().Add(seen);
  switch (message) {
    case kDouble:
      // For example, a wParam of 21 returns 42.
      return static_cast<LRESULT>(wParam * 2);
    case kWhichThread:
      return static_cast<LRESULT>(ThisThread());
    default:
      return DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

const wchar_t* RecordingClass() {
  // The lambda runs once; if registration fails, every later call returns nullptr.
  static const bool registered = [] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.lpszClassName = L"RecordingWindow";
    windowClass.style = CS_GLOBALCLASS;
    return RegisterClassExW(&windowClass) != 0;
  }();
  return registered ? L"RecordingWindow" : nullptr;
}

HWND CreateMessageWindow() {
  // HWND_MESSAGE as the parent makes a message-only window, so position and size are all zero.
  return CreateWindowExW(0, RecordingClass(), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
}

HWND CreateTopLevel(const wchar_t* title, DWORD style, HWND owner) {
  // Each top-level window starts at 10,20 with a size of 300 by 200; owner is passed as the parent
  // argument.
  return CreateWindowExW(0, RecordingClass(), title, style, 10, 20, 300, 200, owner, nullptr, nullptr, nullptr);
}

namespace {

BOOL CALLBACK Collect(HWND hwnd, LPARAM lParam) {
  reinterpret_cast<std::vector<HWND>*>(lParam)->push_back(hwnd);
  // Returning TRUE keeps EnumWindows going until every top-level window has been seen.
  return TRUE;
}

}  // namespace

// The result follows the order EnumWindows reports, not the order of the input; any handle it does
// not report is dropped.
std::vector<HWND> ZOrderOf(const std::vector<HWND>& windows) {
  std::vector<HWND> all;
  EnumWindows(Collect, reinterpret_cast<LPARAM>(&all));
  std::vector<HWND> ours;
  for (HWND hwnd : all) {
    if (std::find(windows.begin(), windows.end(), hwnd) != windows.end()) ours.push_back(hwnd);
  }
  return ours;
}

}  // namespace window_test
