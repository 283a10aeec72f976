#include "internal/kernel/shared_waitable.h"

namespace win32_impl {

// Drops this object's handle hold in its session under the session lock, skipping it when the lock
// cannot be taken.
SharedWaitable::~SharedWaitable() {
  SessionLock lock(session_);
  if (lock.held()) DropHold(session_, id_, HoldKind::kHandle);
}

}  // namespace win32_impl
