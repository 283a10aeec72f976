/*
 * Owner-thread test helpers: PumpUntil dispatches this thread's messages until a condition holds
 * or time runs out, and the window helpers list the top-level windows of ThreadTimer's class that
 * a given thread created.
 */
#include "tasks/message_pump.h"

#include <vector>

#include "core/base/tasks/thread_timer.h"

namespace GAMELAUNCHER {
namespace test {
namespace {

std::vector<HWND> HiddenWindowsOf(DWORD thread) {
  std::vector<HWND> found;
  HWND hwnd = nullptr;
  while ((hwnd = FindWindowExW(nullptr, hwnd, ThreadTimer::kWindowClass, nullptr)) != nullptr) {
    if (GetWindowThreadProcessId(hwnd, nullptr) == thread) found.push_back(hwnd);
  }
  return found;
}

}  // namespace

bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline) {
  // A thread timer wakes the loop now and then to look at the condition and the clock.
  UINT_PTR tick = SetTimer(nullptr, 0, 5, nullptr);
  auto end = std::chrono::steady_clock::now() + deadline;
  bool held = condition();
  MSG msg;
  // The check before the first wait lets a condition that already holds return at once. WM_QUIT or
  // a GetMessageW error also ends the loop, and the loop then returns the last result.
  while (!held && std::chrono::steady_clock::now() < end && GetMessageW(&msg, nullptr, 0, 0) > 0) {
    DispatchMessageW(&msg);
    held = condition();
  }
  KillTimer(nullptr, tick);
  return held;
}

int HiddenWindowCount(DWORD thread) { return static_cast<int>(HiddenWindowsOf(thread).size()); }

HWND HiddenWindowOf(DWORD thread) {
  std::vector<HWND> windows = HiddenWindowsOf(thread);
  return windows.empty() ? nullptr : windows.front();
}

}  // namespace test
}  // namespace GAMELAUNCHER
