/*
 * Identifies mutex owners by process id, thread id and process start time, and keeps ownership in
 * the shared object slots. TakeMutex records the owner and arms a thread-local abandoner. At
 * thread exit, the abandoner's destructor walks every session and marks the mutexes the thread
 * still owns as abandoned. AbandonMutexesOfThisThread does the same earlier and disarms it.
 */
#include "internal/kernel/mutex_owner.h"

#include <unistd.h>

#include "internal/kernel/session.h"
#include "internal/process/process_identity.h"

namespace win32_impl {
namespace {

void AbandonMutexesOwnedBy(const MutexOwner& owner) {
  Session::ForEach([&](Session& session) {
    SessionLock lock(session);
    if (!lock.held()) return;
    bool changed = false;
    for (ObjectSlot& slot : session.space().objects) {
      if (slot.type == ObjectType::kMutex && IsOwnedBy(slot, owner)) {
        AbandonMutex(slot);
        changed = true;
      }
    }
    if (changed) session.NotifyAll();
  });
}

// Armed by a thread's first mutex; its destructor runs when the thread ends (for the main thread,
// at exit) and abandons what the thread still owns.
struct ThreadExitAbandoner {
  bool armed = false;
  ~ThreadExitAbandoner() {
    if (armed) AbandonMutexesOwnedBy(CurrentMutexOwner());
  }
};

thread_local ThreadExitAbandoner threadExitAbandoner;

}  // namespace

MutexOwner CurrentMutexOwner() {
  ProcessIdentity process = CurrentProcessIdentity();
  return {process.pid, gettid(), process.startTime};
}

bool IsOwnedBy(const ObjectSlot& mutex, const MutexOwner& owner) {
  return mutex.ownerPid == owner.pid && mutex.ownerTid == owner.tid && mutex.ownerStartTime == owner.startTime;
}

// Returns true only when the mutex was abandoned before this take. A repeat take by the owner only
// counts up and returns false.
bool TakeMutex(ObjectSlot& mutex, const MutexOwner& owner) {
  if (IsOwnedBy(mutex, owner)) {
    ++mutex.recursion;
    return false;
  }
  bool abandoned = mutex.abandoned != 0;
  mutex.ownerPid = owner.pid;
  mutex.ownerTid = owner.tid;
  mutex.ownerStartTime = owner.startTime;
  mutex.recursion = 1;
  mutex.abandoned = 0;
  // Once armed, the flag is never cleared here, so a thread that has released everything still
  // scans at exit and finds nothing.
  threadExitAbandoner.armed = true;
  return abandoned;
}

// Clears the owner so the next taker gets the mutex. The abandoned flag lets TakeMutex report it
// to that taker once.
void AbandonMutex(ObjectSlot& mutex) {
  mutex.ownerPid = 0;
  mutex.ownerTid = 0;
  mutex.ownerStartTime = 0;
  mutex.recursion = 0;
  mutex.abandoned = 1;
}

void AbandonMutexesOfThisThread() {
  // Disarming first keeps the exit destructor from scanning again.
  if (!threadExitAbandoner.armed) return;
  threadExitAbandoner.armed = false;
  AbandonMutexesOwnedBy(CurrentMutexOwner());
}

}  // namespace win32_impl
