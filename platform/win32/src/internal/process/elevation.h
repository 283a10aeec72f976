// Whether a user's processes run elevated: the effective user is root, unless DV_WIN32_ELEVATED
// ("1" or "0") decides it for every process.
#pragma once

#include <sys/types.h>

namespace win32_impl {

bool IsElevated(uid_t effectiveUser);

}  // namespace win32_impl
