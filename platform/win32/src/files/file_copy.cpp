#include "internal/files/file_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "internal/files/file_errors.h"
#include "internal/files/file_info.h"
#include "internal/files/share_modes.h"
#include "internal/kernel/posix_io.h"
#include "win32/error.h"
#include "win32/files.h"

namespace win32_impl {
namespace {

bool CopyBytes(int from, int to) {
  char buffer[65536];
  for (;;) {
    ssize_t count = read(from, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) return count == 0;
    if (!WriteAll(to, buffer, static_cast<size_t>(count))) return false;
  }
}

}  // namespace

bool CopyFileNative(const std::string& from, const std::string& to, bool failIfExists, bool forMove,
                    bool writeThrough) {
  UniqueFd source(open(from.c_str(), O_RDONLY | O_CLOEXEC));
  if (source.get() < 0) return FailWith(errno, from);
  FileInfo sourceInfo;
  if (!ReadFileInfo(source.get(), sourceInfo)) return FailWith(errno, from);
  if (sourceInfo.isDirectory()) return Fail(ERROR_ACCESS_DENIED);
  if (DWORD refusal = ClaimShareMode(source.get(), true, false, FILE_SHARE_READ | FILE_SHARE_DELETE))
    return Fail(refusal);

  FileInfo targetInfo;
  if (ReadFileInfo(to, targetInfo)) {
    if (failIfExists) return Fail(ERROR_FILE_EXISTS);
    if (targetInfo.isDirectory() || (targetInfo.attributes & FILE_ATTRIBUTE_READONLY)) return Fail(ERROR_ACCESS_DENIED);
  }
  UniqueFd target(open(to.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : 0), 0666));
  if (target.get() < 0) return FailWith(errno, to);
  if (DWORD refusal = ClaimShareMode(target.get(), false, true, 0)) return Fail(refusal);

  bool copied = ftruncate(target.get(), 0) == 0 && CopyBytes(source.get(), target.get()) &&
                (!writeThrough || fsync(target.get()) == 0);
  if (!copied) {
    int error = errno;
    unlink(to.c_str());
    return FailWith(error, to);
  }
  struct stat status {};
  if (fstat(source.get(), &status) == 0) fchmod(target.get(), status.st_mode & 07777);
  CopyKeptAttributes(source.get(), target.get(), forMove);
  struct timespec times[2] = {{0, UTIME_OMIT}, ToTimespec(sourceInfo.lastWrite)};
  futimens(target.get(), times);
  return true;
}

}  // namespace win32_impl
