// The object behind a file HANDLE: an open descriptor and the access it was opened for.
#pragma once

#include <unistd.h>

#include "internal/handle_table.h"

namespace win32_impl {

class FileObject : public HandleObject {
 public:
  FileObject(int fd, bool canRead, bool canWrite) : fd_(fd), canRead_(canRead), canWrite_(canWrite) {}
  ~FileObject() override { close(fd_); }
  FileObject(const FileObject&) = delete;
  FileObject& operator=(const FileObject&) = delete;

  int fd() const { return fd_; }
  bool canRead() const { return canRead_; }
  bool canWrite() const { return canWrite_; }

 private:
  int fd_;
  bool canRead_;
  bool canWrite_;
};

}  // namespace win32_impl
