#include "core/base/tasks/thread_timer.h"

#include <mutex>
#include <utility>
#include <vector>

#include "support/log/launcher_log.h"
#include "tasks/hidden_window.h"
#include "tasks/runner_tables.h"

namespace GAMELAUNCHER {

using tasks_internal::RunnerTables;
using tasks_internal::Tables;

const wchar_t* const ThreadTimer::kWindowClass = L"{8DDAE87F-D88E-4CE7-BD59-680E9C5ADF45}";

ThreadTimer::ThreadTimer() : owner_(GetCurrentThreadId()) {
  RunnerTables& tables = Tables();
  {
    std::lock_guard<std::mutex> guard(tables.lock);
    auto it = tables.windows.find(owner_);
    if (it != tables.windows.end()) {
      ++it->second.references;
      return;
    }
  }
  // Only this thread adds its own entry, so nobody can add it while the lock is let go.
  HWND hwnd = tasks_internal::CreateHiddenWindow();
  if (!hwnd) {
    error_ = GetLastError();
    if (error_ == 0) error_ = ERROR_GEN_FAILURE;
    WriteLog(L"[ThreadTimer] no window for the tasks of thread %u: error %u", owner_, error_);
    return;
  }
  std::lock_guard<std::mutex> guard(tables.lock);
  tables.windows[owner_] = {1, hwnd, kDefaultIoIdleLimit};
}

ThreadTimer::~ThreadTimer() {
  CancelAll();
  if (error_ != 0) return;  // it holds no share of a window
  RunnerTables& tables = Tables();
  HWND hwnd = nullptr;
  {
    std::lock_guard<std::mutex> guard(tables.lock);
    auto it = tables.windows.find(owner_);
    if (it == tables.windows.end() || --it->second.references > 0) return;
    hwnd = it->second.hwnd;
    tables.windows.erase(it);
  }
  // Window timers and windows are only touched by their own thread.
  if (GetCurrentThreadId() == owner_) {
    DestroyWindow(hwnd);
  } else {
    PostMessageW(hwnd, tasks_internal::kDestroyWindowMessage, 0, 0);
  }
}

bool ThreadTimer::Post(int delayMs, std::function<void()>&& task) {
  RunnerTables& tables = Tables();
  std::uint32_t id = 0;
  HWND hwnd = nullptr;
  {
    std::lock_guard<std::mutex> guard(tables.lock);
    auto window = tables.windows.find(owner_);
    if (window == tables.windows.end()) return false;
    hwnd = window->second.hwnd;
    id = NextTaskId(tables.lastTaskId, [&](std::uint32_t candidate) { return tables.tasks.count(candidate) != 0; });
    tables.lastTaskId = id;
    tables.tasks[id] = {this, std::move(task)};
    // Pending before the message goes, so a CancelAll meanwhile drops it.
    pending_.insert(id);
  }
  // Outside the lock: posting is a call out of this class.
  if (PostMessageW(hwnd, tasks_internal::kRunTaskMessage, id, delayMs)) return true;
  // Handed back (unless a CancelAll dropped it meanwhile): destroying its captures may call back
  // into a runner, which must not happen under the lock.
  std::lock_guard<std::mutex> guard(tables.lock);
  if (pending_.erase(id) != 0) {
    auto stored = tables.tasks.find(id);
    task = std::move(stored->second.run);
    tables.tasks.erase(stored);
  }
  return false;
}

void ThreadTimer::CancelAll() {
  RunnerTables& tables = Tables();
  std::vector<std::function<void()>> dropped;  // released after the lock, as in Post
  std::vector<std::uint32_t> timers;
  HWND hwnd = nullptr;
  {
    std::lock_guard<std::mutex> guard(tables.lock);
    auto window = tables.windows.find(owner_);
    if (window != tables.windows.end()) hwnd = window->second.hwnd;
    for (std::uint32_t id : pending_) {
      auto task = tables.tasks.find(id);
      dropped.push_back(std::move(task->second.run));
      tables.tasks.erase(task);
      timers.push_back(id);
    }
    pending_.clear();
  }
  // A timer that fires before it is stopped finds no task and does nothing.
  const bool onOwner = GetCurrentThreadId() == owner_;
  for (std::uint32_t id : timers) {
    if (onOwner) {
      KillTimer(hwnd, id);
    } else {
      PostMessageW(hwnd, tasks_internal::kStopTimerMessage, id, 0);
    }
  }
}

void ThreadTimer::RunTask(std::uint32_t id) {
  RunnerTables& tables = Tables();
  std::function<void()> task;
  {
    std::lock_guard<std::mutex> guard(tables.lock);
    auto it = tables.tasks.find(id);
    if (it == tables.tasks.end()) return;
    // A runner's tasks leave the table before the runner goes (CancelAll), so it is still there.
    it->second.runner->pending_.erase(id);
    task = std::move(it->second.run);
    tables.tasks.erase(it);
  }
  task();
}

void ThreadTimer::SetIoIdleLimit(std::chrono::milliseconds limit) {
  RunnerTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  auto it = tables.windows.find(owner_);
  if (it != tables.windows.end()) it->second.ioIdleLimit = limit;
}

}  // namespace GAMELAUNCHER
