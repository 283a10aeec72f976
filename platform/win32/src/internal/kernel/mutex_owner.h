// Ownership of the session's mutexes: which thread of which process holds one, and abandoning
// the mutexes of an owner that ended without releasing them. Slot functions run with the session
// lock held.
#pragma once

#include <sys/types.h>

#include <cstdint>

#include "internal/kernel/kernel_namespace.h"

namespace win32_impl {

struct MutexOwner {
  pid_t pid = 0;
  pid_t tid = 0;
  std::uint64_t startTime = 0;
};

MutexOwner CurrentMutexOwner();

bool IsOwnedBy(const ObjectSlot& mutex, const MutexOwner& owner);
// Takes the mutex for the owner (again, when it already owns it). Returns true when the previous
// owner had abandoned it.
bool TakeMutex(ObjectSlot& mutex, const MutexOwner& owner);
void AbandonMutex(ObjectSlot& mutex);

// Abandons the mutexes the calling thread still owns in every session. Runs by itself when a
// thread that took a mutex ends.
void AbandonMutexesOfThisThread();

}  // namespace win32_impl
