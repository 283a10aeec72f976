/*
 * Provides named mappings backed by a file per mapping, shared by the processes of a session.
 * Create and open go through HoldNamedObject: the namespace slot records the backing file's id and
 * size, and each handle wraps its own open descriptor of that file. MapViewOfFile mmaps the
 * descriptor and records the view in a process-wide table keyed by address. The view carries a
 * hold of its own, so the slot and the backing file outlive the handles. UnmapViewOfFile unmaps
 * the view and drops that hold.
 */
#include <errno.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <map>
#include <memory>
#include <mutex>

#include "internal/kernel/handle_table.h"
#include "internal/kernel/object_table.h"
#include "internal/kernel/posix_io.h"
#include "internal/kernel/session.h"
#include "win32/error.h"
#include "win32/kernel_objects.h"

namespace win32_impl {
namespace {

// View offsets must be multiples of 64 KiB: offset 65536 maps, while 4096 fails with
// ERROR_MAPPED_ALIGNMENT.
constexpr std::uint64_t kViewAlignment = 65536;

// A hold on a mapping in the namespace: a handle's, or a view's (a view keeps the mapping alive
// after its handles are closed).
class MappingHold {
 public:
  MappingHold(Session& session, ObjectId id, HoldKind kind) : session_(session), id_(id), kind_(kind) {}
  // When the session lock cannot be taken, the hold is left counted.
  ~MappingHold() {
    SessionLock lock(session_);
    if (lock.held()) DropHold(session_, id_, kind_);
  }
  MappingHold(const MappingHold&) = delete;
  MappingHold& operator=(const MappingHold&) = delete;

  Session& session() const { return session_; }
  ObjectId id() const { return id_; }

 private:
  Session& session_;
  ObjectId id_;
  HoldKind kind_;
};

class MappingObject : public HandleObject {
 public:
  MappingObject(Session& session, ObjectId id, UniqueFd fd, std::uint64_t size, bool writable)
      : hold_(session, id, HoldKind::kHandle), fd_(std::move(fd)), size_(size), writable_(writable) {}

  const MappingHold& hold() const { return hold_; }
  int fd() const { return fd_.get(); }
  std::uint64_t size() const { return size_; }
  bool writable() const { return writable_; }

 private:
  MappingHold hold_;
  UniqueFd fd_;
  std::uint64_t size_;
  bool writable_;
};

// length is kept for munmap; hold keeps the mapping counted for as long as the view exists.
struct View {
  std::size_t length;
  std::unique_ptr<MappingHold> hold;
};

struct Views {
  std::mutex lock;
  std::map<const void*, View> byAddress;
};

Views& TheViews() {
  static Views* views = new Views;  // views may outlive static destructors
  return *views;
}

// Creates the zero-filled backing file of a new mapping with all its space reserved.
UniqueFd CreateBackingFile(const std::string& path, std::uint64_t size) {
  UniqueFd file(open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!file) return file;
  // Sizes that do not fit off_t are refused. posix_fallocate reserves the blocks up front, so
  // writes through a view do not run out of space later. On any failure the file just made is
  // unlinked.
  if (size > static_cast<std::uint64_t>(INT64_MAX) || posix_fallocate(file.get(), 0, static_cast<off_t>(size)) != 0) {
    file.reset();
    unlink(path.c_str());
  }
  return file;
}

HANDLE HoldMapping(LPCWSTR name, bool create, std::uint64_t size, bool writable) {
  UniqueFd fd;
  std::uint64_t mappedSize = 0;
  return HoldNamedObject(
      ObjectType::kMapping, name, create,
      [&](Session& session, ObjectSlot& slot, bool created) {
        if (created) {
          // Each creation takes the namespace's next file id, which names its backing file.
          slot.fileId = session.space().nextFileId++;
          fd = CreateBackingFile(MappingFilePath(session, slot.fileId), size);
          if (!fd) {
            slot.fileId = 0;  // nothing to remove
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return false;
          }
          slot.size = size;
        } else {
          // An existing mapping reopens the file its creator made; the size then comes from the
          // slot, not from the caller.
          fd.reset(open(MappingFilePath(session, slot.fileId).c_str(), O_RDWR | O_CLOEXEC));
          if (!fd) {
            SetLastError(ERROR_FILE_NOT_FOUND);
            return false;
          }
        }
        mappedSize = slot.size;
        return true;
      },
      [&](Session& session, ObjectId id) {
        // Runs only after attach succeeded, and moves the descriptor opened there into the handle
        // object.
        return std::make_shared<MappingObject>(session, id, std::move(fd), mappedSize, writable);
      });
}

}  // namespace
}  // namespace win32_impl

HANDLE CreateFileMappingW(HANDLE file, LPSECURITY_ATTRIBUTES, DWORD protect, DWORD maximumSizeHigh,
                          DWORD maximumSizeLow, LPCWSTR name) {
  if (file != INVALID_HANDLE_VALUE) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return nullptr;
  }
  // For example, high 1 and low 0 give 4 GiB.
  std::uint64_t size = (static_cast<std::uint64_t>(maximumSizeHigh) << 32) | maximumSizeLow;
  // Only read-write mappings of nonzero size are accepted.
  if (protect != PAGE_READWRITE || size == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  return win32_impl::HoldMapping(name, true, size, true);
}

HANDLE OpenFileMappingW(DWORD access, BOOL, LPCWSTR name) {
  if (!name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  // The access asked for at open decides later views: without FILE_MAP_WRITE, write views fail
  // with ERROR_ACCESS_DENIED.
  return win32_impl::HoldMapping(name, false, 0, (access & FILE_MAP_WRITE) != 0);
}

LPVOID MapViewOfFile(HANDLE mapping, DWORD access, DWORD offsetHigh, DWORD offsetLow, SIZE_T bytes) {
  using namespace win32_impl;
  auto object = FindHandleOf<MappingObject>(mapping);
  if (!object) return nullptr;
  bool write = (access & FILE_MAP_WRITE) != 0;
  if (!write && (access & FILE_MAP_READ) == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (write && !object->writable()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  std::uint64_t offset = (static_cast<std::uint64_t>(offsetHigh) << 32) | offsetLow;
  if (offset % kViewAlignment != 0) {
    SetLastError(ERROR_MAPPED_ALIGNMENT);
    return nullptr;
  }
  // The view must lie inside the mapping. With size 0x20000 and offset 0x10000, at most 0x10000
  // bytes fit, and bytes 0 takes all of them.
  if (offset >= object->size() || (bytes != 0 && bytes > object->size() - offset)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return nullptr;
  }
  std::size_t length = bytes != 0 ? bytes : static_cast<std::size_t>(object->size() - offset);
  Session& session = object->hold().session();
  {
    SessionLock lock(session);
    // The view count is raised under the session lock. The MappingHold made next drops it when
    // destroyed, which also covers a failed mmap.
    if (!lock.held() || !AddHold(session, object->hold().id(), HoldKind::kView)) return nullptr;
  }
  auto hold = std::make_unique<MappingHold>(session, object->hold().id(), HoldKind::kView);
  int protection = PROT_READ | (write ? PROT_WRITE : 0);
  void* address = mmap(nullptr, length, protection, MAP_SHARED, object->fd(), static_cast<off_t>(offset));
  if (address == MAP_FAILED) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  Views& views = TheViews();
  std::lock_guard<std::mutex> guard(views.lock);
  views.byAddress[address] = View{length, std::move(hold)};
  return address;
}

BOOL UnmapViewOfFile(LPCVOID baseAddress) {
  using namespace win32_impl;
  std::unique_ptr<MappingHold> hold;  // dropped after the views lock
  {
    Views& views = TheViews();
    std::lock_guard<std::mutex> guard(views.lock);
    auto view = views.byAddress.find(baseAddress);
    if (view == views.byAddress.end()) {
      SetLastError(ERROR_INVALID_ADDRESS);
      return FALSE;
    }
    // Only base addresses returned by MapViewOfFile are found; a pointer inside a view fails.
    munmap(const_cast<void*>(baseAddress), view->second.length);
    hold = std::move(view->second.hold);
    views.byAddress.erase(view);
  }
  return TRUE;
}
