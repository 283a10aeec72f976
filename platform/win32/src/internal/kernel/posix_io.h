// Descriptors, and whole reads and writes that carry on through interrupted calls.
#pragma once

#include <cstddef>
#include <string>

#include "posix/unique_fd.h"

namespace win32_impl {

using posix::UniqueFd;

// Appends everything up to the end of the file; false with errno set on a read error.
bool ReadAll(int fd, std::string& bytes);
// False with errno set when not everything could be written.
bool WriteAll(int fd, const char* data, std::size_t size);
inline bool WriteAll(int fd, const std::string& bytes) { return WriteAll(fd, bytes.data(), bytes.size()); }
// The whole file; false with errno set (ENOENT when it is missing).
bool ReadWholeFile(const std::string& path, std::string& bytes);

}  // namespace win32_impl
