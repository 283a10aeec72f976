// Windows share modes between the handles of a file, in this and other processes. A handle's
// access and the sharing it refuses are open-file-description read locks on single bytes far
// beyond any data, so they go with the descriptor; a new handle is refused when another
// description holds a lock it conflicts with. flock on the file makes the test-and-claim one step.
#pragma once

#include <string>

#include "win32/types.h"

namespace win32_impl {

// Claims access and share mode for a freshly opened, readable descriptor: ERROR_SUCCESS, or
// ERROR_SHARING_VIOLATION when another open handle conflicts. A handle without read or write
// access claims nothing; a file system without these locks has no share modes.
DWORD ClaimShareMode(int fd, bool read, bool write, DWORD shareMode);
// True when an open handle of the file (not following a final symbolic link) refuses to share
// deletion.
bool DeletionRefused(const std::string& path);

}  // namespace win32_impl
