// The state every ThreadTimer of the process shares, under one lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <unordered_map>

#include "core/base/tasks/task_ids.h"
#include "windows.h"

namespace GAMELAUNCHER {

class ThreadTimer;

namespace tasks_internal {

struct ThreadWindow {
  int references;  // runners of the thread
  HWND hwnd;
  std::chrono::milliseconds ioIdleLimit;
};

// A task waiting to run, with the runner that posted it, which forgets its id when it runs.
struct WaitingTask {
  ThreadTimer* runner;
  std::function<void()> run;
};

struct RunnerTables {
  std::mutex lock;
  std::map<DWORD, ThreadWindow> windows;  // by owner thread id
  // Hashed, so a post or a run costs the same however many tasks wait.
  std::unordered_map<std::uint32_t, WaitingTask> tasks;
  std::uint32_t lastTaskId = kTaskIdCounterStart;
};

// Lives for the whole process, so runners destroyed during exit still find it.
RunnerTables& Tables();

}  // namespace tasks_internal
}  // namespace GAMELAUNCHER
