// The state every ThreadTimer of the process shares, under one lock.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

#include "core/base/tasks/task_ids.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace tasks_internal {

struct ThreadWindow {
  int references;  // runners of the thread
  HWND hwnd;
  std::chrono::milliseconds ioIdleLimit;
};

struct RunnerTables {
  std::mutex lock;
  std::map<DWORD, ThreadWindow> windows;  // by owner thread id
  std::map<std::uint32_t, std::function<void()>> tasks;
  std::uint32_t lastTaskId = kTaskIdCounterStart;
};

// Lives for the whole process, so runners destroyed during exit still find it.
RunnerTables& Tables();

}  // namespace tasks_internal
}  // namespace GAMELAUNCHER
