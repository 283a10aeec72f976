// The channel state's launcher window as the update and launch workers reach it. The UI thread
// replaces the window (with null when it goes); workers call the window's setters through Use.
// Set waits until no worker is inside a call on the old window, so once Set(nullptr) returns the
// window may be destroyed. No lock is held while a worker calls the window.
//
// Threads: Set on the UI thread; Use and Get from any thread. A setter called through Use must
// not call Set.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>

namespace GAMELAUNCHER {

class LauncherWndBase;

class LauncherWndSlot {
 public:
  void Set(LauncherWndBase* window);
  // Calls action with the window when there is one; false when there is none.
  bool Use(const std::function<void(LauncherWndBase&)>& action);
  bool HasWindow() const;

 private:
  mutable std::mutex mutex_;
  std::condition_variable idle_;
  LauncherWndBase* window_ = nullptr;
  int users_ = 0;
};

}  // namespace GAMELAUNCHER
