/*
 * Shares the launcher window pointer between threads: Use counts itself as a user while its action
 * runs on the window, and Set swaps the pointer, then waits until every running Use has finished.
 */
#include "core/app/state/launcher_wnd_slot.h"

namespace GAMELAUNCHER {

void LauncherWndSlot::Set(LauncherWndBase* window) {
  std::unique_lock<std::mutex> lock(mutex_);
  window_ = window;
  // Once Set(nullptr) returns, no action still runs on the old window, while Use calls made
  // meanwhile already see the new pointer.
  idle_.wait(lock, [this] { return users_ == 0; });
}

bool LauncherWndSlot::Use(const std::function<void(LauncherWndBase&)>& action) {
  LauncherWndBase* window = nullptr;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (window_ == nullptr) return false;
    window = window_;
    ++users_;
  }
  action(*window);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    --users_;
  }
  idle_.notify_all();
  return true;
}

bool LauncherWndSlot::HasWindow() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return window_ != nullptr;
}

}  // namespace GAMELAUNCHER
