// The shell item lists of this stand-in: one item holding a folder's path (or marking an item
// that has none), then the terminating zero.
#pragma once

#include <string>

#include "win32/shell_browse.h"

namespace win32_impl {

// Allocated with CoTaskMemAlloc; an empty path makes an item without a file-system path.
PIDLIST_ABSOLUTE MakeItemList(const std::string& path);
// The item's path; false for an item without one (or no list).
bool ReadItemList(PCIDLIST_ABSOLUTE list, std::string& path);

}  // namespace win32_impl
