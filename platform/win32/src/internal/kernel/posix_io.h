// Descriptors, and whole reads and writes that carry on through interrupted calls.
#pragma once

#include <cstddef>
#include <string>

#include "posix/file_reading.h"
#include "posix/unique_fd.h"

namespace win32_impl {

using posix::ReadAll;
using posix::ReadWholeFile;
using posix::UniqueFd;

// False with errno set when not everything could be written.
bool WriteAll(int fd, const char* data, std::size_t size);
inline bool WriteAll(int fd, const std::string& bytes) { return WriteAll(fd, bytes.data(), bytes.size()); }

}  // namespace win32_impl
