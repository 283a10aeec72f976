/*
 * Copies one native file to another, applying Windows rules, for the copy and move entry points.
 * CopyFileNative opens and share-claims the source, vets any existing target, then opens or
 * creates the target and claims it. It truncates the target and streams the bytes through
 * CopyBytes, which asks Carry before the first chunk and after each one whether to go on. A failed
 * or aborted copy unlinks the partial target. A successful one puts the source's permission bits,
 * kept extended attributes and last-write time on the target.
 */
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

// Outcome of CopyBytes. kAborted is kept apart from kFailed so the caller can report
// ERROR_REQUEST_ABORTED instead of an errno-derived code.
enum class Copied { kAll, kFailed, kAborted };

LARGE_INTEGER Large(ULONGLONG value) {
  LARGE_INTEGER large{};
  large.QuadPart = static_cast<LONGLONG>(value);
  return large;
}

// Asks the routine after a chunk (or before the first one, for the stream switch); the cancel
// flag may be set by another thread, hence the atomic read.
bool Carry(CopyProgress& progress, ULONGLONG total, ULONGLONG done, DWORD reason) {
  if (progress.cancel != nullptr && __atomic_load_n(progress.cancel, __ATOMIC_ACQUIRE)) return false;
  if (progress.routine == nullptr) return true;
  // Passes the same totals for both file and stream, stream number 1, and no handles.
  const DWORD answer = progress.routine(Large(total), Large(done), Large(total), Large(done), 1, reason, nullptr,
                                        nullptr, progress.data);
  // PROGRESS_QUIET stops further callbacks for this copy only, because CopyBytes holds its own
  // by-value copy of progress.
  if (answer == PROGRESS_QUIET) progress.routine = nullptr;
  return answer != PROGRESS_CANCEL && answer != PROGRESS_STOP;
}

Copied CopyBytes(int from, int to, ULONGLONG total, CopyProgress progress) {
  if (!Carry(progress, total, 0, CALLBACK_STREAM_SWITCH)) return Copied::kAborted;
  char buffer[65536];
  ULONGLONG done = 0;
  for (;;) {
    ssize_t count = read(from, buffer, sizeof buffer);
    // An interrupted read is retried. A zero count ends the copy with kAll, so the bytes actually
    // read are copied even if they differ from total.
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return Copied::kFailed;
    if (count == 0) return Copied::kAll;
    if (!WriteAll(to, buffer, static_cast<size_t>(count))) return Copied::kFailed;
    done += static_cast<ULONGLONG>(count);
    if (!Carry(progress, total, done, CALLBACK_CHUNK_FINISHED)) return Copied::kAborted;
  }
}

}  // namespace

bool CopyFileNative(const std::string& from, const std::string& to, bool failIfExists, bool forMove, bool writeThrough,
                    const CopyProgress& progress) {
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
    // Without failIfExists, an existing folder or read-only target is refused before open could
    // overwrite it.
    if (targetInfo.isDirectory() || (targetInfo.attributes & FILE_ATTRIBUTE_READONLY)) return Fail(ERROR_ACCESS_DENIED);
  }
  UniqueFd target(open(to.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : 0), 0666));
  if (target.get() < 0) return FailWith(errno, to);
  // The target is claimed for writing with share mode 0. A nonzero result is the Win32 refusal
  // code.
  if (DWORD refusal = ClaimShareMode(target.get(), false, true, 0)) return Fail(refusal);

  // Truncation waits until the share claim has succeeded, so a refused copy leaves an existing
  // target's bytes intact.
  Copied copied = ftruncate(target.get(), 0) == 0 ? CopyBytes(source.get(), target.get(), sourceInfo.size, progress)
                                                  : Copied::kFailed;
  if (copied == Copied::kAll && writeThrough && fsync(target.get()) != 0) copied = Copied::kFailed;
  if (copied != Copied::kAll) {
    // errno is saved first because unlink may overwrite it.
    int error = errno;
    unlink(to.c_str());
    return copied == Copied::kAborted ? Fail(ERROR_REQUEST_ABORTED) : FailWith(error, to);
  }
  struct stat status {};
  // The source's permission and special bits replace those that open produced from 0666 and the
  // umask. A failure here is ignored.
  if (fstat(source.get(), &status) == 0) fchmod(target.get(), status.st_mode & 07777);
  CopyKeptAttributes(source.get(), target.get(), forMove);
  // UTIME_OMIT leaves the access time as it is, so only the last-write time comes from the source.
  struct timespec times[2] = {{0, UTIME_OMIT}, ToTimespec(sourceInfo.lastWrite)};
  futimens(target.get(), times);
  return true;
}

}  // namespace win32_impl
