// The thread an object belongs to, checked where the object's rules say "this thread only": a
// call from another thread stops the process at once, naming the class, the function and both
// threads, so the fault shows where it happens rather than as a rare race later.
//
// The checks run in builds with DV_THREAD_CHECKS (Debug builds, hence the tests); elsewhere
// DV_CHECK_THREAD compiles to nothing. The binding itself is kept in every build, so that
// IsBoundThread may also decide where work runs.
//
// Binding: to the thread that makes the object (a copy is made by, and bound to, the copying
// thread); an object made unbound is bound by its first check, for one made on one thread and
// handed to its owner thread before use.
//
// Thread rules: every member may be called from any thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace GAMELAUNCHER {

class ThreadAffinity {
 public:
  enum FirstUse { kBindOnFirstUse };

  ThreadAffinity();
  explicit ThreadAffinity(FirstUse);
  ThreadAffinity(const ThreadAffinity&);
  // Keeps its own binding: the object assigned to stays where it lives.
  ThreadAffinity& operator=(const ThreadAffinity&) { return *this; }

  // True on the bound thread, and on any thread while unbound.
  bool IsBoundThread() const;

  // Binds an unbound object to this thread; aborts, with className::function and both threads on
  // stderr, when it is bound to another. Use DV_CHECK_THREAD, which passes the function's name.
  void Check(const char* className, const char* function) const;

 private:
  static constexpr uint64_t kUnbound = 0;
  mutable std::atomic<uint64_t> thread_;
};

}  // namespace GAMELAUNCHER

#ifdef DV_THREAD_CHECKS
#define DV_CHECK_THREAD(affinity, className) (affinity).Check(className, __func__)
#else
#define DV_CHECK_THREAD(affinity, className) static_cast<void>(0)
#endif
