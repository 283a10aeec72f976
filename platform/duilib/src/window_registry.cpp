/*
 * Keeps a process-wide, mutex-guarded list of live windows and their paint managers. It also runs
 * work on a window's own thread through a synchronous message. RunDriveTask puts a task held on
 * its stack into a pending set, sends kDriveMessage, and removes the task once SendMessage
 * returns. HandleDriveMessage, on the window thread, runs the task only if it is still pending and
 * has not yet run.
 */
#include "internal/window_registry.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "internal/toolkit_messages.h"

namespace duilib_impl {
namespace {

struct Registry {
  std::mutex lock;
  std::vector<LiveWindow> windows;
  std::set<DriveTask*> pending;
};

// Never destroyed: a window may go among the process's exit handlers, after the statics made
// later than its owner.
Registry& Global() {
  // The Registry is allocated once and never freed, so it outlives every other static.
  static Registry* const registry = new Registry;
  return *registry;
}

}  // namespace

void AddLiveWindow(const LiveWindow& window) {
  std::lock_guard<std::mutex> guard(Global().lock);
  Global().windows.push_back(window);
}

void RemoveLiveWindow(const DuiLib::CPaintManagerUI* manager) {
  std::lock_guard<std::mutex> guard(Global().lock);
  auto& windows = Global().windows;
  windows.erase(std::remove_if(windows.begin(), windows.end(),
                               [manager](const LiveWindow& window) { return window.manager == manager; }),
                windows.end());
}

std::vector<LiveWindow> LiveWindows() {
  std::lock_guard<std::mutex> guard(Global().lock);
  return Global().windows;
}

bool IsLiveWindow(HWND hwnd) {
  std::lock_guard<std::mutex> guard(Global().lock);
  const auto& windows = Global().windows;
  return std::any_of(windows.begin(), windows.end(), [hwnd](const LiveWindow& window) { return window.hwnd == hwnd; });
}

bool RunDriveTask(HWND hwnd, const std::function<void(DuiLib::CPaintManagerUI&)>& work) {
  if (!hwnd || !IsLiveWindow(hwnd)) return false;
  DriveTask task;
  task.work = &work;
  {
    std::lock_guard<std::mutex> guard(Global().lock);
    Global().pending.insert(&task);
  }
  // SendMessage blocks until the window's thread has handled the message, so the stack task
  // outlives every use of it.
  SendMessageW(hwnd, kDriveMessage, reinterpret_cast<WPARAM>(&task), 0);
  std::lock_guard<std::mutex> guard(Global().lock);
  Global().pending.erase(&task);
  return task.ran;
}

void HandleDriveMessage(WPARAM wParam, DuiLib::CPaintManagerUI& manager) {
  auto* task = reinterpret_cast<DriveTask*>(wParam);
  {
    std::lock_guard<std::mutex> guard(Global().lock);
    // A pointer that is no longer in the pending set, or a task that already ran, is ignored, so
    // each task runs at most once.
    if (!Global().pending.count(task) || task->ran) return;
    task->ran = true;
  }
  (*task->work)(manager);
}

}  // namespace duilib_impl
