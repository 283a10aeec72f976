// Finding programs the way a shell would, without running one.
#pragma once

#include <optional>
#include <string>

namespace win32_impl {

// A regular file this user may execute.
bool IsExecutableFile(const std::string& path);
// The first executable file of that name in the folders of PATH.
std::optional<std::string> FindOnPath(const std::string& name);

}  // namespace win32_impl
