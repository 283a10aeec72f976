// What the server reads of a crashed client while it waits in its handler: its threads (from
// /proc/<pid>/task), up to 64 KiB of each thread's stack from the red zone below its stack pointer,
// and its modules (the file mappings of /proc/<pid>/maps).
//
// Reading another process's memory needs the same user and, where Yama's ptrace_scope is 1, the
// client's leave (it names us with PR_SET_PTRACER when it registers). Without it the threads and
// modules are still read, the stacks are left out and memoryUnreadable says so.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

#include "report/crash/crash_wire.h"

namespace crash_watcher {

constexpr std::size_t kMaxStackBytes = 64 * 1024;

struct ThreadImage {
  std::uint32_t threadId = 0;
  bool crashing = false;
  bool stackPointerKnown = false;  // false for a thread that was running when we looked
  std::string name;                // its comm
  std::uint64_t stackPointer = 0;
  std::uint64_t instructionPointer = 0;
  std::uint64_t stackAddress = 0;  // where `stack` was read from
  std::string stack;
};

struct ModuleImage {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  std::uint64_t offset = 0;
  std::string permissions;  // "r-xp"
  std::string path;
};

struct ProcessImage {
  std::vector<ThreadImage> threads;  // the crashing thread first
  std::vector<ModuleImage> modules;
  bool memoryUnreadable = false;
};

ProcessImage ReadProcessImage(pid_t pid, const GAMELAUNCHER::crash_wire::CrashMessage& crash);

}  // namespace crash_watcher
