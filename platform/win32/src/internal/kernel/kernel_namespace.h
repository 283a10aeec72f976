// The layout of the session's kernel-object namespace: one file mapped shared by every process of
// the user. Plain data, read and written only under `lock`.
#pragma once

#include <pthread.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>

#include "win32/kernel_objects.h"

namespace win32_impl {

constexpr std::uint32_t kNamespaceMagic = 0x4F4B5644;  // "DVKO"
constexpr std::uint32_t kNamespaceVersion = 1;
constexpr std::size_t kMaxObjects = 1024;
constexpr std::size_t kMaxReferences = 4096;

enum class ObjectType : std::uint32_t { kFree = 0, kMutex = 1, kEvent = 2, kMapping = 3 };

struct ObjectSlot {
  ObjectType type;
  std::uint32_t generation;  // counts the slot's reuses, so a stale id is recognised
  std::uint64_t nameHash;
  std::uint32_t nameLength;  // 0: unnamed
  std::uint32_t holders;     // reference rows naming this slot
  // Mutex: the owning thread (pid 0 when free), its recursion count, and whether the last owner
  // ended without releasing it.
  std::int32_t ownerPid;
  std::int32_t ownerTid;
  std::uint64_t ownerStartTime;
  std::uint32_t recursion;
  std::uint32_t abandoned;
  // Event.
  std::uint32_t manualReset;
  std::uint32_t signalled;
  // Mapping: its size and the number in its backing file's name.
  std::uint64_t size;
  std::uint64_t fileId;
};

// What one process holds of one object: handles and mapped views.
struct ReferenceRow {
  std::uint32_t object;  // slot index + 1; 0 marks a free row
  std::uint32_t handles;
  std::uint32_t views;
  std::int32_t pid;
  std::uint64_t startTime;
};

struct KernelNamespace {
  std::uint32_t magic;  // written last when the file is built
  std::uint32_t version;
  std::uint64_t size;
  pthread_mutex_t lock;  // robust and process-shared
  // A futex word counting state changes; waiters sleep on it. A process-shared pthread condition
  // variable is not used because a waiter dying inside it can block later signals for good.
  std::uint32_t wakeSequence;
  std::uint64_t nextFileId;
  ObjectSlot objects[kMaxObjects];
  ReferenceRow references[kMaxReferences];
  std::uint32_t names[kMaxObjects][kMaxKernelObjectName];
};

}  // namespace win32_impl
