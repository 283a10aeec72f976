/*
 * Records a handle's access and refused sharing as open-file-description read locks on single
 * bytes near the top of the off_t range, and refuses a new handle that conflicts with another
 * description's locks. ClaimShareMode tests and claims under an exclusive flock, so two opens
 * cannot both pass the test. DeletionRefused opens the file and probes only the delete slot.
 */
#include "internal/files/share_modes.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <limits>

#include "internal/kernel/posix_io.h"
#include "win32/error.h"
#include "win32/files.h"

namespace win32_impl {
namespace {

enum Slot : off_t { kReading, kWriting, kRefusesRead, kRefusesWrite, kRefusesDelete };

// 64 bytes below the largest offset leaves room for every slot, far past any real file data.
constexpr off_t kFirstSlot = std::numeric_limits<off_t>::max() - 64;

struct flock SlotLock(Slot slot, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = kFirstSlot + slot;
  lock.l_len = 1;
  return lock;
}

bool HeldElsewhere(int fd, Slot slot) {
  // Asking about a write lock reports any read lock held by another open file description; the
  // descriptor's own description is never reported, so a handle does not conflict with itself.
  struct flock lock = SlotLock(slot, F_WRLCK);
  return fcntl(fd, F_OFD_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

void Hold(int fd, Slot slot) {
  struct flock lock = SlotLock(slot, F_RDLCK);
  // The result is ignored: where these locks cannot be set, the claim simply is not recorded.
  fcntl(fd, F_OFD_SETLK, &lock);
}

}  // namespace

DWORD ClaimShareMode(int fd, bool read, bool write, DWORD shareMode) {
  // As on Windows, a handle without data access neither checks nor records sharing.
  if ((!read && !write) || flock(fd, LOCK_EX) != 0) return ERROR_SUCCESS;
  bool shareRead = shareMode & FILE_SHARE_READ;
  bool shareWrite = shareMode & FILE_SHARE_WRITE;
  // Each side is tested: this handle's access against others' refusals, and this handle's refusals
  // against others' access.
  bool conflict = (read && HeldElsewhere(fd, kRefusesRead)) || (write && HeldElsewhere(fd, kRefusesWrite)) ||
                  (!shareRead && HeldElsewhere(fd, kReading)) || (!shareWrite && HeldElsewhere(fd, kWriting));
  if (!conflict) {
    if (read) Hold(fd, kReading);
    if (write) Hold(fd, kWriting);
    if (!shareRead) Hold(fd, kRefusesRead);
    if (!shareWrite) Hold(fd, kRefusesWrite);
    if (!(shareMode & FILE_SHARE_DELETE)) Hold(fd, kRefusesDelete);
  }
  // The slot locks stay with the description after the flock is released, until it is closed.
  flock(fd, LOCK_UN);
  return conflict ? ERROR_SHARING_VIOLATION : ERROR_SUCCESS;
}

bool DeletionRefused(const std::string& path) {
  // O_NONBLOCK keeps the open from waiting on a FIFO, and O_NOFOLLOW makes a final symbolic link
  // fail to open; a file that cannot be opened reports no refusal.
  UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
  return file && HeldElsewhere(file.get(), kRefusesDelete);
}

}  // namespace win32_impl
