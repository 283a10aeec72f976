// Handles of the session's waitable objects (mutexes and events). A handle holds its object in
// the namespace until it is closed.
#pragma once

#include "internal/kernel/object_table.h"
#include "internal/kernel/session.h"
#include "internal/kernel/waitable.h"

namespace win32_impl {

class SharedWaitable : public Waitable {
 public:
  // Takes over the handle hold that HoldObject added.
  SharedWaitable(Session& session, ObjectId id) : session_(session), id_(id) {}
  ~SharedWaitable() override;
  SharedWaitable(const SharedWaitable&) = delete;
  SharedWaitable& operator=(const SharedWaitable&) = delete;

  Session& session() const { return session_; }
  // The object's state; only with the session lock held. Null once the object is gone.
  ObjectSlot* Slot() const { return SlotOf(session_, id_); }

 private:
  Session& session_;
  ObjectId id_;
};

}  // namespace win32_impl
