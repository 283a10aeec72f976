// An object a partner's library hands out by pointer (through an export of a PartnerLibrary), held
// by the holder of that library and called only through Call. The object's type information is
// the library's own, which the sanitizer's check of an object's type never matches with the
// launcher's declaration of the interface: Call skips that check, and is the one place that does.
// The call goes by the slot, as the library expects.
//
// Threads: those its holder allows.
#pragma once

#include <utility>

namespace GAMELAUNCHER {

template <typename Interface>
class PartnerObject {
 public:
  // The library's object; null: none.
  void Take(Interface* object) { object_ = object; }
  // Before the library is freed.
  void Drop() { object_ = nullptr; }
  bool held() const { return object_ != nullptr; }

  // The object's answer to the operation; without an object nothing is called and the answer is
  // the result type's default (nothing, false, 0, null).
  template <typename Result, typename... Params, typename... Args>
  __attribute__((no_sanitize("vptr"))) Result Call(Result (Interface::*operation)(Params...), Args&&... args) const {
    if (!object_) return Result();
    return (object_->*operation)(std::forward<Args>(args)...);
  }

 private:
  Interface* object_ = nullptr;
};

}  // namespace GAMELAUNCHER
