/*
 * Provides named mutexes whose owner (process id, thread id and process start time) and recursion
 * count live in the session's shared slot. MutexObject counts as signalled when the mutex is
 * unowned or owned by the caller, and Acquire takes ownership through TakeMutex. It asks to be
 * polled, because an owner in another process that dies sends no notification; IsSignalled then
 * finds the dead owner and abandons the mutex. ReleaseMutex removes one level of recursion and
 * frees the mutex when the count reaches zero.
 */
#include <memory>

#include "internal/kernel/mutex_owner.h"
#include "internal/kernel/shared_waitable.h"
#include "internal/process/process_identity.h"
#include "win32/error.h"
#include "win32/kernel_objects.h"

namespace win32_impl {
namespace {

class MutexObject : public SharedWaitable {
 public:
  using SharedWaitable::SharedWaitable;

  bool IsSignalled() override {
    ObjectSlot* slot = Slot();
    if (!slot) return false;
    // A thread can wait again on a mutex it already owns; Acquire then raises the recursion count.
    if (slot->ownerPid == 0 || IsOwnedBy(*slot, CurrentMutexOwner())) return true;
    // An owner in another process may die unannounced.
    if (slot->ownerPid != CurrentProcessIdentity().pid &&
        !IsAlive(ProcessIdentity{slot->ownerPid, slot->ownerStartTime})) {
      AbandonMutex(*slot);
      return true;
    }
    return false;
  }

  bool Acquire() override {
    ObjectSlot* slot = Slot();
    return slot && TakeMutex(*slot, CurrentMutexOwner());
  }

  bool NeedsPolling() const override { return true; }
};

HANDLE HoldMutex(LPCWSTR name, bool create, bool initialOwner) {
  return HoldNamedObject(
      ObjectType::kMutex, name, create,
      [&](Session&, ObjectSlot& slot, bool created) {
        // Ownership is taken only when the call creates the mutex; opening an existing one never
        // takes it.
        if (created && initialOwner) TakeMutex(slot, CurrentMutexOwner());
        return true;
      },
      [](Session& session, ObjectId id) { return std::make_shared<MutexObject>(session, id); });
}

}  // namespace
}  // namespace win32_impl

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initialOwner, LPCWSTR name) {
  return win32_impl::HoldMutex(name, true, initialOwner != FALSE);
}

HANDLE OpenMutexW(DWORD, BOOL, LPCWSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return win32_impl::HoldMutex(name, false, false);
}

BOOL ReleaseMutex(HANDLE mutex) {
  using namespace win32_impl;
  auto object = FindHandleOf<MutexObject>(mutex);
  if (!object) return FALSE;
  SessionLock lock(object->session());
  if (!lock.held()) return FALSE;
  ObjectSlot* slot = object->Slot();
  if (!slot || !IsOwnedBy(*slot, CurrentMutexOwner())) {
    SetLastError(ERROR_NOT_OWNER);
    return FALSE;
  }
  // For example, two waits and one release leave recursion at 1 with the owner in place; the
  // second release clears the owner and wakes the waiters.
  if (--slot->recursion == 0) {
    slot->ownerPid = 0;
    slot->ownerTid = 0;
    slot->ownerStartTime = 0;
    object->session().NotifyAll();
  }
  return TRUE;
}
