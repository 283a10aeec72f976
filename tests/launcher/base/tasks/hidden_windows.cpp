/*
 * Finds a thread's runner windows by stepping through each window of the ThreadTimer class that
 * FindWindowExW returns and keeping those created by that thread; both helpers build on this list.
 */
#include "tasks/hidden_windows.h"

#include <vector>

#include "core/base/tasks/thread_timer.h"

namespace GAMELAUNCHER {
namespace test {
namespace {

std::vector<HWND> HiddenWindowsOf(DWORD thread) {
  std::vector<HWND> found;
  HWND hwnd = nullptr;
  // Each search resumes after the window found last; null ends the walk.
  while ((hwnd = FindWindowExW(nullptr, hwnd, ThreadTimer::kWindowClass, nullptr)) != nullptr) {
    if (GetWindowThreadProcessId(hwnd, nullptr) == thread) found.push_back(hwnd);
  }
  return found;
}

}  // namespace

int HiddenWindowCount(DWORD thread) { return static_cast<int>(HiddenWindowsOf(thread).size()); }

HWND HiddenWindowOf(DWORD thread) {
  std::vector<HWND> windows = HiddenWindowsOf(thread);
  return windows.empty() ? nullptr : windows.front();
}

}  // namespace test
}  // namespace GAMELAUNCHER
