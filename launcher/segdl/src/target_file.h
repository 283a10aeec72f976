// The data file of one download: created at its full size, written at positions by every slice
// under one lock, synced before an index may describe it, moved to the target name at the end,
// and hashed for the final check.
#pragma once

#include <mutex>
#include <string>

#include "options.h"
#include "posix/unique_fd.h"
#include "segdl/result.h"
#include "segdl/types.h"

namespace segdl {

class TargetFile {
 public:
  explicit TargetFile(const std::string& path);
  virtual ~TargetFile();
  TargetFile(const TargetFile&) = delete;
  TargetFile& operator=(const TargetFile&) = delete;

  // Creates the file at exactly `size` bytes (negative counts as 0) and opens it; false on an
  // already open file.
  bool create(int64 size);
  // Opens the existing file for reading and writing; false on an already open file.
  bool open();
  void close();
  // Writes at `pos`; returns the count written (0 when nothing could be written).
  int64 write(int64 pos, const void* data, int64 size);
  // Puts the written bytes on the device; false when they may not have reached it.
  bool sync();
  // Starts putting the range on the device without waiting for it, so that a later sync has
  // little left to do.
  void startWriteback(int64 pos, int64 size);
  // -1 when the closed file cannot be read.
  int64 fileSize();
  std::string filePath() const;
  // Syncs and closes the file, then moves it to newPath for good, replacing what is there. The
  // object keeps its path.
  bool moveToTarget(const std::string& newPath);
  // The digest of the whole file by the options' hash type, as lower-case hex.
  Result computeFileHash(Options* options, std::string& text);
  // The MD5 of the whole file whatever the hash type.
  Result computeFileMd5(Options* options, std::string& text);

 private:
  Result computeDigest(HashType type, Options* options, std::string& text);
  bool openExisting();

  const std::string path_;
  posix::UniqueFd file_;
  std::mutex mutex_;
};

}  // namespace segdl
