/*
 * Provides named events whose state lives in the session's shared object slot, so every process
 * that opens the name sees the same flag. EventObject reports that flag to the shared wait code.
 * For auto-reset events its Acquire clears the flag, so one signal lets through one waiter.
 * SetEvent and ResetEvent write the flag under the session lock, and only setting it wakes the
 * session's waiters.
 */
#include <memory>

#include "internal/kernel/shared_waitable.h"
#include "win32/error.h"
#include "win32/kernel_objects.h"

namespace win32_impl {
namespace {

class EventObject : public SharedWaitable {
 public:
  using SharedWaitable::SharedWaitable;

  bool IsSignalled() override {
    ObjectSlot* slot = Slot();
    return slot && slot->signalled != 0;
  }

  // Returns false: an event has no abandoned state, whereas a mutex's Acquire passes on
  // TakeMutex's answer.
  bool Acquire() override {
    ObjectSlot* slot = Slot();
    if (slot && slot->manualReset == 0) slot->signalled = 0;
    return false;
  }
};

HANDLE HoldEvent(LPCWSTR name, bool create, bool manualReset, bool initialState) {
  return HoldNamedObject(
      ObjectType::kEvent, name, create,
      [&](Session&, ObjectSlot& slot, bool created) {
        // manualReset and initialState apply only to a new event; opening an existing one leaves
        // its state as it is.
        if (created) {
          slot.manualReset = manualReset ? 1 : 0;
          slot.signalled = initialState ? 1 : 0;
        }
        return true;
      },
      [](Session& session, ObjectId id) { return std::make_shared<EventObject>(session, id); });
}

BOOL SetEventState(HANDLE event, bool signalled) {
  auto object = FindHandleOf<EventObject>(event);
  if (!object) return FALSE;
  SessionLock lock(object->session());
  if (!lock.held()) return FALSE;
  ObjectSlot* slot = object->Slot();
  // No slot means the namespace no longer holds this object, so the handle counts as invalid.
  if (!slot) {
    SetInvalidHandleError();
    return FALSE;
  }
  slot->signalled = signalled ? 1 : 0;
  // Only a set can let a waiter through, so a reset wakes nobody.
  if (signalled) object->session().NotifyAll();
  return TRUE;
}

}  // namespace
}  // namespace win32_impl

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manualReset, BOOL initialState, LPCWSTR name) {
  return win32_impl::HoldEvent(name, true, manualReset != FALSE, initialState != FALSE);
}

HANDLE OpenEventW(DWORD, BOOL, LPCWSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return win32_impl::HoldEvent(name, false, false, false);
}

BOOL SetEvent(HANDLE event) { return win32_impl::SetEventState(event, true); }

BOOL ResetEvent(HANDLE event) { return win32_impl::SetEventState(event, false); }
