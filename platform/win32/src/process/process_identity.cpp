/*
 * Identifies processes by pid together with start time, both read from /proc/<pid>/stat. A pid
 * reused by a later process therefore does not match the identity of the earlier one.
 */
#include "internal/process/process_identity.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace win32_impl {

bool ReadProcessStat(pid_t pid, ProcessStat& stat) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  // The command name sits in parentheses and may itself hold blanks and parentheses.
  size_t open = line.find('(');
  size_t close = line.rfind(')');
  // close + 2 skips the ") " before the state field. A line ending at the parenthesis is refused.
  if (open == std::string::npos || close == std::string::npos || close < open || close + 2 > line.size()) return false;
  stat.command = line.substr(open + 1, close - open - 1);
  std::istringstream fields(line.substr(close + 2));
  fields >> stat.state >> stat.parent;
  std::string skipped;
  // Fields are counted from 1, with state at 3 and parent at 4. The loop skips fields 5 through 19
  // to reach threads at 20. Skipping 21 then reaches the start time at 22.
  for (int field = 5; field < 20; ++field) fields >> skipped;  // pgrp .. nice
  fields >> stat.threads;
  fields >> skipped;  // itrealvalue
  fields >> stat.startTime;
  return static_cast<bool>(fields);
}

std::uint64_t ProcessStartTime(pid_t pid) {
  ProcessStat stat;
  // 0 stands for an unreadable stat file.
  return ReadProcessStat(pid, stat) ? stat.startTime : 0;
}

ProcessIdentity CurrentProcessIdentity() {
  // Computed once; a process forked from this one gets a fresh identity instead.
  static const ProcessIdentity self{getpid(), ProcessStartTime(getpid())};
  // A forked child is a new process.
  if (self.pid == getpid()) return self;
  return {getpid(), ProcessStartTime(getpid())};
}

bool IsAlive(const ProcessIdentity& process) {
  ProcessStat stat;
  if (!ReadProcessStat(process.pid, stat)) return false;
  // A zombie or dead state counts as gone. A different start time means the pid now belongs to
  // another process.
  return stat.startTime == process.startTime && stat.state != 'Z' && stat.state != 'X';
}

}  // namespace win32_impl
