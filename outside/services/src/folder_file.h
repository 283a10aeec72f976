// The file a files route serves for a request: found under the route's folder by the rest of the
// request path, never outside it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "posix/unique_fd.h"

namespace services {

struct FolderFile {
  posix::UniqueFd file;  // open for reading
  std::uint64_t size = 0;
};

// The regular file that name (percent-encoded as sent, '/' between folders) gives under the folder.
// Nothing when there is none, or when the name would lead out of the folder: an escape that cannot
// be read, a NUL, an empty, "." or ".." segment, or a symbolic link to anything outside.
std::optional<FolderFile> OpenInFolder(const std::string& folder, const std::string& name);

}  // namespace services
