#include "support/threads/thread_affinity.h"

#include <cstdio>
#include <cstdlib>

#include "windows.h"

namespace GAMELAUNCHER {
namespace {

uint64_t ThisThread() { return GetCurrentThreadId(); }

}  // namespace

ThreadAffinity::Use::~Use() {
  if (bound_) bound_->thread_.store(kUnbound, std::memory_order_relaxed);
}

ThreadAffinity::ThreadAffinity() : bindOnFirstUse_(false), thread_(ThisThread()) {}

ThreadAffinity::ThreadAffinity(FirstUse) : bindOnFirstUse_(true), thread_(kUnbound) {}

ThreadAffinity::ThreadAffinity(const ThreadAffinity& other)
    : bindOnFirstUse_(other.bindOnFirstUse_), thread_(bindOnFirstUse_ ? kUnbound : ThisThread()) {}

// An object bound when made never changes its thread: no check binds or unbinds it.
bool ThreadAffinity::IsBoundThread() const {
  return bindOnFirstUse_ || thread_.load(std::memory_order_relaxed) == ThisThread();
}

void ThreadAffinity::Check(const char* className, const char* function) const { Bind(className, function); }

ThreadAffinity::Use ThreadAffinity::Enter(const char* className, const char* function) const {
  return Use(Bind(className, function) ? this : nullptr);
}

bool ThreadAffinity::Bind(const char* className, const char* function) const {
  const uint64_t here = ThisThread();
  uint64_t bound = kUnbound;
  if (thread_.compare_exchange_strong(bound, here, std::memory_order_relaxed)) return true;
  if (bound == here) return false;
  // stderr, not the launcher log: the log is one more thing the wrong thread may be racing on.
  std::fprintf(stderr, "thread check failed: %s::%s called on thread %llu; it belongs to thread %llu\n", className,
               function, static_cast<unsigned long long>(here), static_cast<unsigned long long>(bound));
  std::fflush(stderr);
  std::abort();
}

}  // namespace GAMELAUNCHER
