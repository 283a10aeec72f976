// An archive opened for extraction: minizip's handle walks its directory, a descriptor of our
// own reads the entries' data (see zip_entry_reader.h).
#pragma once

#include <unzip.h>

#include <string>

#include "posix/unique_fd.h"

namespace GAMELAUNCHER {

class ZipArchiveFile {
 public:
  explicit ZipArchiveFile(const std::string& nativePath);
  ~ZipArchiveFile();
  ZipArchiveFile(const ZipArchiveFile&) = delete;
  ZipArchiveFile& operator=(const ZipArchiveFile&) = delete;

  // Both opened.
  bool valid() const { return directory_ && data_.valid(); }
  // A valid archive of no entries. minizip cannot open one: it takes an end record at offset 0
  // for "not found".
  bool empty() const { return empty_; }
  unzFile directory() const { return directory_; }
  int data() const { return data_.get(); }

 private:
  unzFile directory_ = nullptr;
  posix::UniqueFd data_;
  bool empty_ = false;
};

}  // namespace GAMELAUNCHER
