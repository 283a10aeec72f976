// Objects that WaitForSingleObject and WaitForMultipleObjects can wait for.
#pragma once

#include "internal/kernel/handle_table.h"

namespace win32_impl {

class Waitable : public HandleObject {
 public:
  // Both run with the session lock held, so a wait for several objects takes them all at once.
  virtual bool IsSignalled() = 0;
  // What a satisfied wait does to the object (mutex ownership, auto-reset). Returns true when the
  // object was a mutex abandoned by a dead owner.
  virtual bool Acquire() { return false; }
  // State that no one announces on the session condition (a process ending) is polled instead.
  virtual bool NeedsPolling() const { return false; }
};

}  // namespace win32_impl
