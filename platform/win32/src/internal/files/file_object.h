// The object behind a file HANDLE: an open descriptor and the access it was opened for.
#pragma once

#include <utility>

#include "internal/kernel/handle_table.h"
#include "internal/kernel/posix_io.h"

namespace win32_impl {

class FileObject : public HandleObject {
 public:
  FileObject(UniqueFd fd, bool canRead, bool canWrite) : fd_(std::move(fd)), canRead_(canRead), canWrite_(canWrite) {}

  int fd() const { return fd_.get(); }
  bool canRead() const { return canRead_; }
  bool canWrite() const { return canWrite_; }

 private:
  UniqueFd fd_;
  bool canRead_;
  bool canWrite_;
};

}  // namespace win32_impl
