// The reference count of a COM object, one for its creator to begin with.
#pragma once

#include <atomic>

#include "win32/types.h"

namespace win32_impl {

class ComRefCount {
 public:
  ULONG Add() { return ++count_; }
  // The count left; the object deletes itself at 0.
  ULONG Drop() { return --count_; }

 private:
  std::atomic<ULONG> count_{1};
};

}  // namespace win32_impl
