// The user's session of kernel objects: the namespace file of the current stand-in root, its lock
// and its wake-ups, shared by every process.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "internal/kernel/kernel_namespace.h"

namespace win32_impl {

class Session {
 public:
  // The session of the current root (DV_WIN32_ROOT), opened on first use and kept for the
  // process's life; null with the last error set when its namespace cannot be opened.
  static Session* Current();
  // Every session this process has opened (normally one).
  static void ForEach(const std::function<void(Session&)>& visit);
  // Wakes the waiters of every session this process has opened, for state kept outside the
  // namespace (a thread's end).
  static void NotifyEverySession();

  KernelNamespace& space() { return *space_; }
  // The folder of the namespace file and of the mappings' backing files.
  const std::string& folder() const { return folder_; }
  // Wakes every waiter of the session in every process. Needs no lock: callers change the state
  // first, and waiters read the wake sequence before they look at the state.
  void NotifyAll();

 private:
  Session(KernelNamespace* space, std::string folder) : space_(space), folder_(std::move(folder)) {}

  KernelNamespace* space_;
  std::string folder_;
};

// Holds the session's lock. When the previous holder died with it, the state is made consistent
// and the dead process's holds are swept before the lock is handed on.
class SessionLock {
 public:
  explicit SessionLock(Session& session);
  ~SessionLock();
  SessionLock(const SessionLock&) = delete;
  SessionLock& operator=(const SessionLock&) = delete;

  // False only when the lock is beyond repair; nothing may be touched then.
  bool held() const { return held_; }
  Session& session() const { return session_; }
  std::uint32_t Sequence() const;
  // Unlocks, sleeps until a wake-up after `seen` or the timeout, and locks again.
  void WaitForChange(std::uint32_t seen, std::chrono::milliseconds timeout);

  static constexpr std::chrono::milliseconds kForever = std::chrono::milliseconds::max();

 private:
  void Lock();

  Session& session_;
  bool held_ = false;
};

}  // namespace win32_impl
