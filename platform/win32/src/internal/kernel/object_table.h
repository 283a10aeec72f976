// The objects of a session namespace and the processes holding them. Everything here runs with
// the session lock held.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "internal/kernel/handle_table.h"
#include "internal/kernel/kernel_namespace.h"
#include "internal/kernel/session.h"

namespace win32_impl {

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
};

enum class HoldKind { kHandle, kView };

// Checks a caller's name (null and "" name no object); false with ERROR_FILENAME_EXCED_RANGE.
bool CheckObjectName(LPCWSTR name, std::wstring& checked);

// Runs on the object a create or open hands out, `created` when it is new (the callback then sets
// its state). False, with the last error set, abandons the create or open.
using AttachObject = std::function<bool(ObjectSlot& slot, bool created)>;

// Finds the named object (after sweeping dead holders), or creates it when `create` allows and
// the name is free or empty, and adds a handle of this process. Without an object: nothing, last
// error ERROR_INVALID_HANDLE (the name belongs to another kind), ERROR_FILE_NOT_FOUND (open of a
// missing name) or ERROR_NOT_ENOUGH_MEMORY (the table is full). `existed` tells an opened object
// from a created one.
std::optional<ObjectId> HoldObject(Session& session, ObjectType type, const std::wstring& name, bool create,
                                   const AttachObject& attach, bool& existed);
// What a create or open makes the process's handle of the held object from.
using MakeObjectHandle = std::function<std::shared_ptr<HandleObject>(Session& session, ObjectId id)>;
// The whole of a create or open: checks the name, holds the object under the session lock (attach
// as for HoldObject, with the session) and hands out the handle makeHandle gives. Null with the
// last error set on failure; otherwise the last error is ERROR_ALREADY_EXISTS when a create found
// the object, else ERROR_SUCCESS.
HANDLE HoldNamedObject(ObjectType type, LPCWSTR name, bool create,
                       const std::function<bool(Session& session, ObjectSlot& slot, bool created)>& attach,
                       const MakeObjectHandle& makeHandle);
// Adds a hold of this process to a live object; false (ERROR_NOT_ENOUGH_MEMORY) when the table is full.
bool AddHold(Session& session, ObjectId id, HoldKind kind);
// Drops a hold; the object goes when no process holds it.
void DropHold(Session& session, ObjectId id, HoldKind kind);
// The object's slot, or null when the id is stale.
ObjectSlot* SlotOf(Session& session, ObjectId id);
// Drops the holds of processes that ended, abandons mutexes whose owning process ended, and
// removes objects no one holds.
void SweepDeadHolders(Session& session);

std::string MappingFilePath(const Session& session, std::uint64_t fileId);

}  // namespace win32_impl
