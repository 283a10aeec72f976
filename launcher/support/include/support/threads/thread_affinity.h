// The thread an object belongs to, checked where the object's rules say "this thread only" or "one
// thread at a time": a call from another thread stops the process at once, naming the class, the
// function and both threads, so the fault shows where it happens rather than as a rare race later.
//
// The checks run in builds with DV_THREAD_CHECKS (Debug builds, hence the tests); elsewhere the
// macros compile to nothing. The binding made with the object is kept in every build, so that
// IsBoundThread may also decide where work runs; a binding made by a check is the checks' alone,
// and IsBoundThread never reads it, so that it answers alike in every build.
//
// Binding: to the thread that makes the object; an object made unbound is bound by its first
// check, for one made on one thread and handed to its owner thread before use. A copy is made as
// new by the copying thread. For an object used by one thread at a time, DV_CHECK_ONE_THREAD binds
// an unbound object for the rest of the calling function (calls it makes inside included) and
// unbinds it at the end, so a call from another thread meanwhile stops the process.
//
// Thread rules: every member may be called from any thread.
#pragma once

#include <atomic>
#include <cstdint>

namespace GAMELAUNCHER {

class ThreadAffinity {
 public:
  enum FirstUse { kBindOnFirstUse };

  // Unbinds, at its end, what its Enter bound.
  class Use {
   public:
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    ~Use();

   private:
    friend class ThreadAffinity;
    explicit Use(const ThreadAffinity* bound) : bound_(bound) {}
    const ThreadAffinity* const bound_;
  };

  ThreadAffinity();
  explicit ThreadAffinity(FirstUse);
  ThreadAffinity(const ThreadAffinity& other);
  // Keeps its own binding: the object assigned to stays where it lives.
  ThreadAffinity& operator=(const ThreadAffinity&) { return *this; }

  // True on the thread that made the object; on every thread for one made unbound, which has no
  // thread of its own outside the checks.
  bool IsBoundThread() const;

  // Binds an unbound object to this thread; aborts, with className::function and both threads on
  // stderr, when it is bound to another. Use DV_CHECK_THREAD, which passes the function's name.
  void Check(const char* className, const char* function) const;
  // Check, the binding it made undone when the returned Use ends. Use DV_CHECK_ONE_THREAD.
  [[nodiscard]] Use Enter(const char* className, const char* function) const;

 private:
  static constexpr uint64_t kUnbound = 0;
  // True when this call bound the object.
  bool Bind(const char* className, const char* function) const;

  const bool bindOnFirstUse_;
  mutable std::atomic<uint64_t> thread_;
};

}  // namespace GAMELAUNCHER

#ifdef DV_THREAD_CHECKS
#define DV_CHECK_THREAD(affinity, className) (affinity).Check(className, __func__)
#define DV_CHECK_ONE_THREAD(affinity, className) \
  const ::GAMELAUNCHER::ThreadAffinity::Use dvThreadUse((affinity).Enter(className, __func__))
#else
#define DV_CHECK_THREAD(affinity, className) static_cast<void>(0)
#define DV_CHECK_ONE_THREAD(affinity, className) static_cast<void>(0)
#endif
