// Descriptors, and whole reads and writes that carry on through interrupted calls.
#pragma once

#include <cstddef>
#include <string>

namespace win32_impl {

class UniqueFd {
 public:
  explicit UniqueFd(int fd = -1) : fd_(fd) {}
  ~UniqueFd();
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Appends everything up to the end of the file; false with errno set on a read error.
bool ReadAll(int fd, std::string& bytes);
// False with errno set when not everything could be written.
bool WriteAll(int fd, const char* data, std::size_t size);
inline bool WriteAll(int fd, const std::string& bytes) { return WriteAll(fd, bytes.data(), bytes.size()); }
// The whole file; false with errno set (ENOENT when it is missing).
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace win32_impl
