/*
 * Claims one of `limit` named slots, so that at most that many processes with the same sguid and
 * instance name hold a slot together. Take opens a shared 4-byte counter mapping, then one named
 * mutex per slot, and tries each mutex without waiting. The first one acquired becomes the owned
 * slot and raises the shared count. Leave lowers the count, releases the mutex and closes
 * everything, while Close only drops the handles.
 */
#include "core/base/guard/instance_slots.h"

#include <cstdint>

#include "core/base/guard/kernel_object_names.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kCounterBytes = sizeof(int32_t);

// The count is shared memory that other processes change at the same time.
void AddToCount(void* view, int32_t amount) {
  __atomic_add_fetch(static_cast<int32_t*>(view), amount, __ATOMIC_SEQ_CST);
}

}  // namespace

InstanceSlots::Result InstanceSlots::Take(const std::wstring& sguid, const std::wstring& instanceName, int limit) {
  counterMapping_ = OwnedHandle(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0, kCounterBytes,
                                                   InstanceCounterName(sguid).c_str()));
  if (!counterMapping_) return Result::kCounterNotCreated;
  counterView_ = OwnedView(MapViewOfFile(counterMapping_.get(), FILE_MAP_ALL_ACCESS, 0, 0, kCounterBytes));
  if (!counterView_) {
    Close();
    return Result::kCounterNotMapped;
  }
  for (int slot = 0; slot < limit; ++slot) {
    OwnedHandle mutex(CreateMutexW(nullptr, FALSE, InstanceSlotName(sguid, instanceName, slot).c_str()));
    if (!mutex) {
      Close();
      return Result::kCounterNotCreated;
    }
    slots_.push_back(std::move(mutex));
  }
  for (const OwnedHandle& slot : slots_) {
    const DWORD taken = WaitForSingleObject(slot.get(), 0);
    // A mutex held by another process times out at once, and the next slot is tried.
    if (taken != WAIT_OBJECT_0 && taken != WAIT_ABANDONED) continue;
    ownedSlot_ = slot.get();
    // An abandoned mutex is taken without raising the count; only a clean WAIT_OBJECT_0 adds one.
    if (taken == WAIT_OBJECT_0) AddToCount(counterView_.get(), 1);
    return Result::kTaken;
  }
  Close();
  // When every slot is held, no handles are kept.
  return Result::kFull;
}

void InstanceSlots::Leave() {
  if (ownedSlot_) {
    AddToCount(counterView_.get(), -1);
    ReleaseMutex(ownedSlot_);
    ownedSlot_ = nullptr;
  }
  Close();
}

void InstanceSlots::Close() {
  slots_.clear();
  counterView_.Unmap();
  counterMapping_.Close();
}

}  // namespace GAMELAUNCHER
