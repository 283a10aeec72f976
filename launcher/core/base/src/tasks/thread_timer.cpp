/*
 * Runs tasks on the thread that created a ThreadTimer, through one hidden window per thread. All
 * ThreadTimers on that thread share the window through a reference count in the process-wide
 * tables. Post stores a task under a fresh id and posts the id with its delay to the window;
 * RunTask takes the task out by id and runs it, and CancelAll removes this timer's tasks.
 * StartThread and StopThreads run and end worker threads, each with its stop request. tables.lock
 * guards the tables, pending_ and threads_.
 */
#include "core/base/tasks/thread_timer.h"

#include <algorithm>
#include <mutex>
#include <utility>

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
    // Callers tell failure by a nonzero error_, so a missing last error becomes ERROR_GEN_FAILURE.
    if (error_ == 0) error_ = ERROR_GEN_FAILURE;
    WriteLog(L"[ThreadTimer] no window for the tasks of thread %u: error %u", owner_, error_);
    return;
  }
  std::lock_guard<std::mutex> guard(tables.lock);
  tables.windows[owner_] = {1, hwnd, kDefaultIoIdleLimit};
}

ThreadTimer::~ThreadTimer() {
  CancelAll();
  StopThreads(kStopThreadsWaitMs);
  if (error_ != 0) return;  // it holds no share of a window
  RunnerTables& tables = Tables();
  HWND destroyNow = nullptr;
  {
    std::lock_guard<std::mutex> guard(tables.lock);
    auto it = tables.windows.find(owner_);
    // Only the last ThreadTimer of the thread removes the entry and gets rid of the window.
    if (it == tables.windows.end() || --it->second.references > 0) return;
    // Window timers and windows are only touched by their own thread.
    if (GetCurrentThreadId() == owner_) {
      destroyNow = it->second.hwnd;
    } else {
      PostMessageW(it->second.hwnd, tasks_internal::kDestroyWindowMessage, 0, 0);
    }
    tables.windows.erase(it);
  }
  if (destroyNow) DestroyWindow(destroyNow);
}

bool ThreadTimer::Post(int delayMs, std::function<void()>&& task) {
  RunnerTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  // Ids whose tasks have already run or been cancelled are dropped, so pending_ holds only tasks
  // still waiting.
  pending_.erase(
      std::remove_if(pending_.begin(), pending_.end(), [&](std::uint32_t id) { return tables.tasks.count(id) == 0; }),
      pending_.end());
  // NextTaskId is given a test telling which ids are still in use.
  std::uint32_t id =
      NextTaskId(tables.lastTaskId, [&](std::uint32_t candidate) { return tables.tasks.count(candidate) != 0; });
  tables.lastTaskId = id;
  tables.tasks[id] = std::move(task);
  auto window = tables.windows.find(owner_);
  if (window != tables.windows.end() &&
      PostMessageW(window->second.hwnd, tasks_internal::kRunTaskMessage, id, delayMs)) {
    pending_.push_back(id);
    return true;
  }
  // Handed back: destroying its captures may call back into a runner, which must not happen here.
  auto stored = tables.tasks.find(id);
  // task is the caller's own object, so on false the caller gets it back.
  task = std::move(stored->second);
  tables.tasks.erase(stored);
  return false;
}

void ThreadTimer::CancelAll() {
  RunnerTables& tables = Tables();
  std::vector<std::function<void()>> dropped;  // released after the lock, as in Post
  std::lock_guard<std::mutex> guard(tables.lock);
  auto window = tables.windows.find(owner_);
  HWND hwnd = window == tables.windows.end() ? nullptr : window->second.hwnd;
  bool onOwner = GetCurrentThreadId() == owner_;
  // Each task id also serves as its timer id on the window, which is why KillTimer takes it.
  for (std::uint32_t id : pending_) {
    auto task = tables.tasks.find(id);
    if (task == tables.tasks.end()) continue;
    dropped.push_back(std::move(task->second));
    tables.tasks.erase(task);
    if (onOwner) {
      KillTimer(hwnd, id);
    } else {
      PostMessageW(hwnd, tasks_internal::kStopTimerMessage, id, 0);
    }
  }
  pending_.clear();
}

void ThreadTimer::RunTask(std::uint32_t id) {
  RunnerTables& tables = Tables();
  std::function<void()> task;
  {
    std::lock_guard<std::mutex> guard(tables.lock);
    auto it = tables.tasks.find(id);
    // A cancelled task is gone from the table, so its late message runs nothing.
    if (it == tables.tasks.end()) return;
    task = std::move(it->second);
    // Erased before it runs, so it runs once; it runs without the lock, so it may Post or
    // CancelAll.
    tables.tasks.erase(it);
  }
  task();
}

DWORD ThreadTimer::StartThread(std::function<void()> body, std::function<void()> requestStop) {
  if (!body || !requestStop) return ERROR_INVALID_PARAMETER;
  DWORD id = 0;
  // Created suspended so it cannot look for its entry in threads_ before the entry is stored.
  OwnedHandle handle(CreateThread(nullptr, 0, ThreadProc, this, CREATE_SUSPENDED, &id));
  if (!handle) {
    const DWORD error = GetLastError();
    // A nonzero result always means failure, even when the system gave no error code.
    return error != 0 ? error : ERROR_NOT_ENOUGH_MEMORY;
  }
  const HANDLE started = handle.get();
  OwnedHandle ended;  // closed once the lock is let go
  {
    RunnerTables& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    // Thread ids are reused once a thread has ended: an entry under this id is an ended worker.
    auto previous = threads_.find(id);
    if (previous != threads_.end()) ended = std::move(previous->second.handle);
    threads_[id] = {std::move(handle), std::move(body), std::move(requestStop)};
  }
  ended.Close();
  ResumeThread(started);
  return 0;
}

DWORD WINAPI ThreadTimer::ThreadProc(LPVOID runner) {
  auto* self = static_cast<ThreadTimer*>(runner);
  std::function<void()> body;
  {
    RunnerTables& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    auto it = self->threads_.find(GetCurrentThreadId());
    // Gone when StopThreads took the worker before it began; it has been asked to stop already.
    if (it == self->threads_.end()) return 0;
    // A copy, so the entry keeps its body while this one runs without the lock.
    body = it->second.body;
  }
  body();
  return 0;
}

void ThreadTimer::StopThreads(int milliseconds) {
  std::map<DWORD, Worker> workers;
  {
    RunnerTables& tables = Tables();
    std::lock_guard<std::mutex> guard(tables.lock);
    workers.swap(threads_);
  }
  if (workers.empty()) return;
  // Every worker is asked before any is waited for, so they stop side by side.
  for (auto& entry : workers) entry.second.requestStop();
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(milliseconds, 0));
  for (auto& [id, worker] : workers) {
    // One deadline serves all, and negative times count as 0: with 500 ms and a first worker
    // taking 300, the second waits at most about 200.
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    DWORD waitMs = static_cast<DWORD>(std::max<std::chrono::milliseconds::rep>(left.count(), 0));
    if (WaitForSingleObject(worker.handle.get(), waitMs) != WAIT_OBJECT_0) {
      WriteLog(L"[ThreadTimer] worker %u did not stop within %d ms; waiting for it", id, milliseconds);
      // So StopThreads returns only once every worker it took has ended.
      WaitForSingleObject(worker.handle.get(), INFINITE);
    }
    worker.handle.Close();
  }
}

void ThreadTimer::SetIoIdleLimit(std::chrono::milliseconds limit) {
  RunnerTables& tables = Tables();
  std::lock_guard<std::mutex> guard(tables.lock);
  auto it = tables.windows.find(owner_);
  // The limit belongs to the thread and is shared by every ThreadTimer on it; with no window entry
  // nothing is set.
  if (it != tables.windows.end()) it->second.ioIdleLimit = limit;
}

}  // namespace GAMELAUNCHER
