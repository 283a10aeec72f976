/*
 * Wraps one descriptor of the download's data file under a single mutex, so every public call runs
 * alone. create or open must precede write, sync and startWriteback, which do nothing or fail on a
 * closed file. fileSize and the digest work on the open descriptor, or by path when the file is
 * closed. moveToTarget ends the sequence.
 */
#include "target_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "file_digest.h"
#include "file_utils.h"

namespace segdl {

TargetFile::TargetFile(const std::string& path) : path_(path) {}

TargetFile::~TargetFile() = default;

bool TargetFile::openExisting() {
  // Callers hold mutex_; only reached when no descriptor is open.
  file_.reset(::open(path_.c_str(), O_RDWR | O_CLOEXEC));
  return file_.valid();
}

bool TargetFile::create(int64 size) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Refuses an open file so a live descriptor is never replaced.
  if (file_) return false;
  return CreateSizedFile(path_, size < 0 ? 0 : size) && openExisting();
}

bool TargetFile::open() {
  std::lock_guard<std::mutex> lock(mutex_);
  return !file_ && openExisting();
}

void TargetFile::close() {
  std::lock_guard<std::mutex> lock(mutex_);
  file_.reset();
}

int64 TargetFile::write(int64 pos, const void* data, int64 size) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Bad arguments or a closed file write nothing and return 0.
  if (!file_ || !data || size <= 0 || pos < 0) return 0;
  const char* bytes = static_cast<const char*>(data);
  int64 written = 0;
  while (written < size) {
    ssize_t count =
        pwrite(file_.get(), bytes + written, static_cast<size_t>(size - written), static_cast<off_t>(pos + written));
    // Interrupted calls are retried; any other error or a zero count stops the loop and returns
    // the partial total, e.g. 60 of 100 bytes.
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    written += count;
  }
  return written;
}

bool TargetFile::sync() {
  std::lock_guard<std::mutex> lock(mutex_);
  return file_ && fdatasync(file_.get()) == 0;
}

void TargetFile::startWriteback(int64 pos, int64 size) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (file_ && size > 0) sync_file_range(file_.get(), pos, size, SYNC_FILE_RANGE_WRITE);
}

int64 TargetFile::fileSize() {
  std::lock_guard<std::mutex> lock(mutex_);
  // A closed file is measured through its path instead.
  if (!file_) return GetFileSize(path_);
  struct stat status {};
  return fstat(file_.get(), &status) == 0 ? static_cast<int64>(status.st_size) : -1;
}

std::string TargetFile::filePath() const { return path_; }

bool TargetFile::moveToTarget(const std::string& newPath) {
  std::lock_guard<std::mutex> lock(mutex_);
  // A failed sync does not stop the close; the rename only runs when both succeeded, and the
  // folder is synced so the new name reaches the device too.
  const bool synced = !file_ || fdatasync(file_.get()) == 0;
  const bool closed = file_.close();
  return synced && closed && RenameFile(path_, newPath) && SyncDirectory(GetDirectory(newPath));
}

Result TargetFile::computeDigest(HashType type, Options* options, std::string& text) {
  std::lock_guard<std::mutex> lock(mutex_);
  // Hashing under the lock keeps writes from interleaving with the read.
  if (!file_) return ComputeDigest(path_, type, options, text);
  return ComputeDigest(file_.get(), type, options, text);
}

Result TargetFile::computeFileHash(Options* options, std::string& text) {
  return computeDigest(options ? options->hash_type : MD5, options, text);
}

Result TargetFile::computeFileMd5(Options* options, std::string& text) { return computeDigest(MD5, options, text); }

}  // namespace segdl
