// A callback set on one thread and called on others. The call copies the function under the lock
// and runs the copy after letting go of it, so the function may set a new callback or block.
#pragma once

#include <functional>
#include <utility>

#include "core/base/config/guarded.h"

namespace GAMELAUNCHER {

template <typename Signature>
class GuardedCallback;

template <typename... Args>
class GuardedCallback<void(Args...)> {
 public:
  using Function = std::function<void(Args...)>;

  void Set(Function function) { function_.Set(std::move(function)); }
  bool IsSet() const { return static_cast<bool>(function_.Get()); }

  // Calls the function set last; false when none is set.
  bool Call(Args... args) const {
    const Function function = function_.Get();
    if (!function) return false;
    function(std::forward<Args>(args)...);
    return true;
  }

 private:
  Guarded<Function> function_;
};

}  // namespace GAMELAUNCHER
