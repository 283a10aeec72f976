/*
 * Identifies a process by its pid together with its start time, both read from /proc/<pid>/stat.
 * Pairing the two lets a later check tell the original process from another that has reused its
 * pid. IsAlive then requires the same start time and a state other than zombie or dead.
 */
#include "internal/process_identity.h"

#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace win32_impl {
namespace {

// Fields of /proc/<pid>/stat after the parenthesised command name, which may hold blanks.
bool ReadStat(pid_t pid, char& state, std::uint64_t& startTime) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string line;
  if (!std::getline(in, line)) return false;
  // The last ')' is used because the command name itself may contain ')'; close + 2 skips the ") "
  // before the state field.
  size_t close = line.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(line.substr(close + 2));
  fields >> state;
  std::string skipped;
  // The state was field 3, so fields 4 through 21 are skipped and the next read is field 22, the
  // start time.
  for (int field = 4; field < 22; ++field) fields >> skipped;  // ppid .. itrealvalue
  fields >> startTime;
  return static_cast<bool>(fields);
}

}  // namespace

std::uint64_t ProcessStartTime(pid_t pid) {
  char state = 0;
  std::uint64_t startTime = 0;
  // An unreadable stat gives 0.
  return ReadStat(pid, state, startTime) ? startTime : 0;
}

ProcessIdentity CurrentProcessIdentity() {
  // The static is computed once; after a fork the cached pid no longer matches getpid, so the
  // child recomputes on every call.
  static const ProcessIdentity self{getpid(), ProcessStartTime(getpid())};
  // A forked child is a new process.
  if (self.pid == getpid()) return self;
  return {getpid(), ProcessStartTime(getpid())};
}

bool IsAlive(const ProcessIdentity& process) {
  char state = 0;
  std::uint64_t startTime = 0;
  if (!ReadStat(process.pid, state, startTime)) return false;
  // 'Z' is a zombie and 'X' a dead process; both count as ended even though the stat file still
  // exists.
  return startTime == process.startTime && state != 'Z' && state != 'X';
}

}  // namespace win32_impl
