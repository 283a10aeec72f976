/*
 * Keeps one FILE handle, opened "rb+" on a fixed path, behind a recursive mutex so that slices can
 * write while size queries and hashing happen on other threads. Each write records the stream
 * position in position_, so a write at the current position needs no seek. Calls that move the
 * stream either restore position_ (fileSize) or mark it unknown with -1 (computeDigest). create or
 * open must come before write, and moveToTarget closes the file before renaming it.
 */
#include "target_file.h"

#include "file_digest.h"
#include "file_utils.h"

namespace segdl {

TargetFile::TargetFile(const std::string& path) : path_(path) {}

TargetFile::~TargetFile() { close(); }

// The caller already holds the lock. position_ is reset to 0 even when the open fails, and the
// seek to 0 keeps the stream and the cached position in step.
bool TargetFile::openWith(const char* mode) {
  file_ = OpenFile(path_, mode);
  position_ = 0;
  if (!file_) return false;
  SeekFile(file_, 0, SEEK_SET);
  return true;
}

bool TargetFile::create(int64 size) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (file_) return false;
  // A negative size is clamped, so create(-5) makes an empty file.
  if (!CreateSizedFile(path_, size < 0 ? 0 : size)) return false;
  return openWith("rb+");
}

bool TargetFile::open() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (file_) return false;
  return openWith("rb+");
}

void TargetFile::close() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!file_) return;
  fflush(file_);
  CloseFile(file_);
  file_ = nullptr;
}

int64 TargetFile::write(int64 pos, const void* data, int64 size) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!file_ || !data || size <= 0 || pos < 0) return 0;
  // After computeDigest sets position_ to -1, no valid pos can match it, so the next write always
  // seeks.
  if (pos != position_) {
    if (SeekFile(file_, pos, SEEK_SET) != 0) return 0;
    position_ = pos;
  }
  int64 written = static_cast<int64>(fwrite(data, 1, static_cast<size_t>(size), file_));
  fflush(file_);
  // position_ advances by the count fwrite reported, not by size.
  position_ += written;
  return written;
}

int64 TargetFile::fileSize() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!file_) return GetFileSize(path_);
  int64 size = GetFileSize(file_);
  // Seeks back to the cached position, so the next write's skip-the-seek check still holds after
  // the size query.
  SeekFile(file_, position_, SEEK_SET);
  return size;
}

std::string TargetFile::filePath() const { return path_; }

bool TargetFile::moveToTarget(const std::string& newPath) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // close takes the same recursive mutex again while this call holds it.
  close();
  return RenameFile(path_, newPath);
}

Result TargetFile::computeDigest(HashType type, Options* options, std::string& text) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!file_) return ComputeDigest(path_, type, options, text);
  Result result = ComputeDigest(file_, type, options, text);
  // The stream now stands elsewhere; the next write must seek.
  position_ = -1;
  return result;
}

Result TargetFile::computeFileHash(Options* options, std::string& text) {
  return computeDigest(options ? options->hash_type : MD5, options, text);
}

Result TargetFile::computeFileMd5(Options* options, std::string& text) { return computeDigest(MD5, options, text); }

}  // namespace segdl
