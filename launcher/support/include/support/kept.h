// A value found at its first use and kept for the life of the process: the library's one way of
// computing something once. Usually a function's static: `static Kept<std::wstring> kept;`.
//
// Threads: any thread may call Get and GetKept. The answer is computed under the object's lock, so
// callers that come while it is computed wait for it and a kept value is computed once; compute
// must therefore not use the same object.
#pragma once

#include <mutex>
#include <optional>
#include <utility>

namespace GAMELAUNCHER {

// Keeps every answer.
struct KeepAny {
  template <typename T>
  bool operator()(const T&) const {
    return true;
  }
};

// Keeps an answer that is not empty, so a later call tries again (a folder the shell could not tell
// yet, a file that could not be read yet).
struct KeepNonEmpty {
  template <typename T>
  bool operator()(const T& answer) const {
    return !answer.empty();
  }
};

template <typename T>
class Kept {
 public:
  // The kept value; while none is kept, compute's answer, kept when keepIf holds for it.
  template <typename Compute, typename KeepIf = KeepAny>
  T Get(Compute&& compute, KeepIf&& keepIf = {}) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (value_) return *value_;
    T answer = std::forward<Compute>(compute)();
    if (keepIf(std::as_const(answer))) value_ = answer;
    return answer;
  }

  // The same, as a pointer to the kept value, which stays valid and unchanged for the object's
  // life; null while the answer was not kept.
  template <typename Compute, typename KeepIf = KeepAny>
  const T* GetKept(Compute&& compute, KeepIf&& keepIf = {}) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!value_) {
      T answer = std::forward<Compute>(compute)();
      if (keepIf(std::as_const(answer))) value_ = std::move(answer);
    }
    return value_ ? &*value_ : nullptr;
  }

 private:
  std::mutex mutex_;
  std::optional<T> value_;
};

}  // namespace GAMELAUNCHER
