/*
 * Manages a session's shared kernel namespace: a fixed table of named object slots, plus reference
 * rows that count the handles and views each process holds on a slot. HoldNamedObject is the entry
 * point. It checks the name, takes the session lock and calls HoldObject, which finds or creates
 * the slot, adds a handle hold and lets the caller's attach fill in the type's state. A slot is
 * freed once no live process holds it; SweepDeadHolders recounts holders and abandons mutexes
 * whose owner died. Slot generations make an ObjectId fail once its slot has been freed and
 * reused.
 */
#include "internal/kernel/object_table.h"

#include <unistd.h>

#include <vector>

#include "internal/kernel/mutex_owner.h"
#include "internal/process/process_identity.h"
#include "win32/error.h"

namespace win32_impl {
namespace {

std::uint64_t HashName(const std::wstring& name) {
  // 64-bit FNV-1a over the 32-bit character values. It is stored per slot, so most slots are
  // rejected without comparing characters.
  std::uint64_t hash = 1469598103934665603ull;  // FNV-1a
  for (wchar_t c : name) {
    hash ^= static_cast<std::uint32_t>(c);
    hash *= 1099511628211ull;
  }
  return hash;
}

bool NameMatches(const KernelNamespace& space, std::size_t index, const std::wstring& name, std::uint64_t hash) {
  const ObjectSlot& slot = space.objects[index];
  // Free slots never match; the hash and length are checked before the characters.
  if (slot.type == ObjectType::kFree || slot.nameHash != hash || slot.nameLength != name.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (space.names[index][i] != static_cast<std::uint32_t>(name[i])) return false;
  }
  return true;
}

// Scans every slot, since freed slots can leave gaps anywhere in the table.
std::optional<std::size_t> FindNamed(const KernelNamespace& space, const std::wstring& name) {
  std::uint64_t hash = HashName(name);
  for (std::size_t i = 0; i < kMaxObjects; ++i) {
    if (NameMatches(space, i, name, hash)) return i;
  }
  return std::nullopt;
}

// The pid and the start time must both match, so a new process that reused a pid does not inherit
// rows.
bool IsMine(const ReferenceRow& row, const ProcessIdentity& me) {
  return row.object != 0 && row.pid == me.pid && row.startTime == me.startTime;
}

ReferenceRow* FindRow(KernelNamespace& space, std::size_t index, const ProcessIdentity& me) {
  for (ReferenceRow& row : space.references) {
    // Rows store the slot index plus one, so that 0 marks an empty row: slot 0 is object 1.
    if (row.object == index + 1 && IsMine(row, me)) return &row;
  }
  return nullptr;
}

void FreeObject(Session& session, std::size_t index) {
  ObjectSlot& slot = session.space().objects[index];
  // A fileId of 0 means no backing file was made, so there is nothing to unlink.
  if (slot.type == ObjectType::kMapping && slot.fileId != 0) unlink(MappingFilePath(session, slot.fileId).c_str());
  // The generation is carried over the reset, so an ObjectId taken before the free no longer
  // passes SlotOf.
  std::uint32_t generation = slot.generation + 1;
  slot = ObjectSlot{};
  slot.generation = generation;
}

// Remembers which processes were found alive during one sweep; this process always is.
class AliveCache {
 public:
  // Each distinct process is checked at most once per sweep, however many rows name it.
  bool IsAlive(pid_t pid, std::uint64_t startTime) {
    ProcessIdentity process{pid, startTime};
    if (process == CurrentProcessIdentity()) return true;
    for (const auto& known : known_) {
      if (known.first == process) return known.second;
    }
    bool alive = win32_impl::IsAlive(process);
    known_.emplace_back(process, alive);
    return alive;
  }

 private:
  std::vector<std::pair<ProcessIdentity, bool>> known_;
};

}  // namespace

// A null name is valid and leaves checked empty, which makes an unnamed object. Counting stops at
// kMaxKernelObjectName + 1 characters, so a longer name fails with ERROR_FILENAME_EXCED_RANGE
// without being scanned further.
bool CheckObjectName(LPCWSTR name, std::wstring& checked) {
  checked.clear();
  if (!name) return true;
  std::size_t length = 0;
  while (name[length] != 0) {
    if (++length > kMaxKernelObjectName) {
      SetLastError(ERROR_FILENAME_EXCED_RANGE);
      return false;
    }
  }
  checked.assign(name, length);
  return true;
}

std::optional<ObjectId> HoldObject(Session& session, ObjectType type, const std::wstring& name, bool create,
                                   const AttachObject& attach, bool& existed) {
  KernelNamespace& space = session.space();
  SweepDeadHolders(session);  // a name held only by dead processes is free again
  existed = false;
  if (!name.empty()) {
    if (auto index = FindNamed(space, name)) {
      ObjectSlot& slot = space.objects[*index];
      // A name already used by an object of another type fails rather than handing out that
      // object.
      if (slot.type != type) {
        SetLastError(ERROR_INVALID_HANDLE);
        return std::nullopt;
      }
      ObjectId id{static_cast<std::uint32_t>(*index), slot.generation};
      if (!AddHold(session, id, HoldKind::kHandle)) return std::nullopt;
      // A failed attach undoes the hold, leaving the counts as they were.
      if (!attach(slot, false)) {
        DropHold(session, id, HoldKind::kHandle);
        return std::nullopt;
      }
      existed = true;
      return id;
    }
  }
  if (!create) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return std::nullopt;
  }
  std::size_t index = 0;
  while (index < kMaxObjects && space.objects[index].type != ObjectType::kFree) ++index;
  if (index == kMaxObjects) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return std::nullopt;
  }
  ObjectSlot& slot = space.objects[index];
  // Names are stored as 32-bit units whatever the width of wchar_t, which matches the comparison
  // in NameMatches.
  for (std::size_t i = 0; i < name.size(); ++i) space.names[index][i] = static_cast<std::uint32_t>(name[i]);
  slot.nameLength = static_cast<std::uint32_t>(name.size());
  slot.nameHash = HashName(name);
  slot.type = type;
  ObjectId id{static_cast<std::uint32_t>(index), slot.generation};
  // AddHold fails only when no reference row is free. The slot just filled is freed again, so its
  // name does not stay taken.
  if (!AddHold(session, id, HoldKind::kHandle)) {
    FreeObject(session, index);
    return std::nullopt;
  }
  if (!attach(slot, true)) {
    // Dropping the only hold frees the new slot again.
    DropHold(session, id, HoldKind::kHandle);
    return std::nullopt;
  }
  return id;
}

bool AddHold(Session& session, ObjectId id, HoldKind kind) {
  KernelNamespace& space = session.space();
  ProcessIdentity me = CurrentProcessIdentity();
  // There is one row per process and object. The first hold claims a row and adds one holder to
  // the slot; later holds only raise the handle or view count.
  ReferenceRow* row = FindRow(space, id.index, me);
  if (!row) {
    for (ReferenceRow& candidate : space.references) {
      if (candidate.object == 0) {
        row = &candidate;
        break;
      }
    }
    if (!row) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return false;
    }
    *row = ReferenceRow{id.index + 1, 0, 0, me.pid, me.startTime};
    ++space.objects[id.index].holders;
  }
  ++(kind == HoldKind::kHandle ? row->handles : row->views);
  return true;
}

void DropHold(Session& session, ObjectId id, HoldKind kind) {
  // A stale id, whose slot was freed or reused, is ignored.
  if (!SlotOf(session, id)) return;
  KernelNamespace& space = session.space();
  ReferenceRow* row = FindRow(space, id.index, CurrentProcessIdentity());
  if (!row) return;
  std::uint32_t& count = kind == HoldKind::kHandle ? row->handles : row->views;
  // Counts never drop below zero, even on an extra drop.
  if (count > 0) --count;
  // The row stays while any handle or view remains.
  if (row->handles != 0 || row->views != 0) return;
  *row = ReferenceRow{};
  ObjectSlot& slot = space.objects[id.index];
  if (slot.holders > 0) --slot.holders;
  // Holders that died do not keep the object: the last live one takes it along.
  if (slot.holders > 0) {
    // Rows of dead processes are cleared here, so a freed slot does not wait for the next sweep.
    AliveCache alive;
    for (ReferenceRow& other : space.references) {
      if (other.object == id.index + 1 && !alive.IsAlive(other.pid, other.startTime)) {
        other = ReferenceRow{};
        --slot.holders;
      }
    }
  }
  // For example, one live holder and one dead: the drop takes holders from 2 to 1, the dead row
  // takes it to 0, and the slot is freed.
  if (slot.holders == 0) FreeObject(session, id.index);
}

ObjectSlot* SlotOf(Session& session, ObjectId id) {
  // An index past the table or a generation mismatch yields null.
  if (id.index >= kMaxObjects) return nullptr;
  ObjectSlot& slot = session.space().objects[id.index];
  return slot.type != ObjectType::kFree && slot.generation == id.generation ? &slot : nullptr;
}

void SweepDeadHolders(Session& session) {
  KernelNamespace& space = session.space();
  AliveCache alive;
  // Holder counts are rebuilt from scratch out of the live rows. Rows of dead processes and rows
  // that point past the table are cleared.
  std::vector<std::uint32_t> holders(kMaxObjects, 0);
  for (ReferenceRow& row : space.references) {
    if (row.object == 0) continue;
    if (row.object > kMaxObjects || !alive.IsAlive(row.pid, row.startTime)) {
      row = ReferenceRow{};
    } else {
      ++holders[row.object - 1];
    }
  }
  bool changed = false;
  for (std::size_t i = 0; i < kMaxObjects; ++i) {
    ObjectSlot& slot = space.objects[i];
    if (slot.type == ObjectType::kFree) continue;
    slot.holders = holders[i];
    // A mutex whose owner died is abandoned even when its slot stays.
    if (slot.type == ObjectType::kMutex && slot.ownerPid != 0 && !alive.IsAlive(slot.ownerPid, slot.ownerStartTime)) {
      AbandonMutex(slot);
      changed = true;
    }
    if (slot.holders == 0) {
      FreeObject(session, i);
      changed = true;
    }
  }
  // Freed or abandoned objects may let pending waits finish, so waiters are woken.
  if (changed) session.NotifyAll();
}

std::string MappingFilePath(const Session& session, std::uint64_t fileId) {
  // For example, fileId 3 gives "<folder>/mapping-3".
  return session.folder() + "/mapping-" + std::to_string(fileId);
}

HANDLE HoldNamedObject(ObjectType type, LPCWSTR name, bool create,
                       const std::function<bool(Session& session, ObjectSlot& slot, bool created)>& attach,
                       const MakeObjectHandle& makeHandle) {
  std::wstring checked;
  // The name is checked before the session is touched, so a bad name changes no shared state.
  if (!CheckObjectName(name, checked)) return nullptr;
  Session* session = Session::Current();
  if (!session) return nullptr;
  std::optional<ObjectId> id;
  bool existed = false;
  {
    SessionLock lock(*session);
    if (!lock.held()) return nullptr;
    id = HoldObject(
        *session, type, checked, create,
        [&](ObjectSlot& slot, bool created) { return attach(*session, slot, created); }, existed);
  }
  // The handle object is made outside the session lock.
  if (!id) return nullptr;
  HANDLE handle = AddHandle(makeHandle(*session, *id));
  // ERROR_ALREADY_EXISTS is set only when a create call found the name taken; that caller gets a
  // new handle to the existing object. Opens and fresh creations set ERROR_SUCCESS.
  SetLastError(existed && create ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS);
  return handle;
}

}  // namespace win32_impl
