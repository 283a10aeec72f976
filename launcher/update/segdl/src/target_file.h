// The data file of one download: created at its full size, written at positions by every slice
// under one lock, moved to the target name at the end, and hashed for the final check.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>

#include "options.h"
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
  // Writes at `pos` and flushes; returns the count written (0 when nothing could be written).
  int64 write(int64 pos, const void* data, int64 size);
  // -1 when the closed file cannot be opened.
  int64 fileSize();
  std::string filePath() const;
  // Closes the file and moves it to newPath, replacing what is there. The object keeps its path.
  bool moveToTarget(const std::string& newPath);
  // The digest of the whole file by the options' hash type, as lower-case hex.
  Result computeFileHash(Options* options, std::string& text);
  // The MD5 of the whole file whatever the hash type.
  Result computeFileMd5(Options* options, std::string& text);

 private:
  Result computeDigest(HashType type, Options* options, std::string& text);
  bool openWith(const char* mode);

  int64 position_ = 0;
  const std::string path_;
  FILE* file_ = nullptr;
  std::recursive_mutex mutex_;
};

}  // namespace segdl
