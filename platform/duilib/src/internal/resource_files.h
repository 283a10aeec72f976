// Files of the resource folder.
#pragma once

#include <string>

namespace duilib_impl {

// '\' becomes '/'.
std::wstring ForwardSlashes(std::wstring path);
// The file's bytes; false when it cannot be read or is not a regular file.
bool ReadWholeFile(const std::wstring& path, std::string& bytes);

}  // namespace duilib_impl
