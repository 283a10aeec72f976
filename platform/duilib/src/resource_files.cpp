/*
 * Path helpers for resources: backslashes become forward slashes, and a whole file is read by
 * passing its wide path, converted to UTF-8, to the POSIX reader.
 */
#include "internal/resource_files.h"

#include <algorithm>

#include "internal/utf.h"
#include "posix/file_reading.h"

namespace duilib_impl {

std::wstring ForwardSlashes(std::wstring path) {
  std::replace(path.begin(), path.end(), L'\\', L'/');
  return path;
}

bool ReadWholeFile(const std::wstring& path, std::string& bytes) { return posix::ReadWholeFile(WideToUtf8(path), bytes); }

}  // namespace duilib_impl
