// A process named so that a recycled pid is not mistaken for it: the pid with its start time.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

namespace win32_impl {

struct ProcessIdentity {
  pid_t pid = 0;
  std::uint64_t startTime = 0;  // clock ticks after boot, from /proc/<pid>/stat

  bool operator==(const ProcessIdentity& other) const { return pid == other.pid && startTime == other.startTime; }
};

// The fields of /proc/<pid>/stat that the stand-in uses.
struct ProcessStat {
  std::string command;  // the kernel's short name of the program (comm)
  char state = 0;
  pid_t parent = 0;
  long threads = 0;
  std::uint64_t startTime = 0;  // clock ticks after boot
};

// False when there is no such process.
bool ReadProcessStat(pid_t pid, ProcessStat& stat);

// The start time of a live process; 0 when there is no such process.
std::uint64_t ProcessStartTime(pid_t pid);
ProcessIdentity CurrentProcessIdentity();
// True while the very process (not a later one with its pid) runs and is not a zombie.
bool IsAlive(const ProcessIdentity& process);

}  // namespace win32_impl
