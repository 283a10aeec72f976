// Where the stand-in keeps state outside the process. DV_WIN32_ROOT moves all of it, so each
// test runs in a world of its own.
#pragma once

#include <string>

#include "win32/standin_root.h"

namespace win32_impl {

constexpr const char* kRootVariable = "DV_WIN32_ROOT";

// A folder under the root, created with its parents when missing (mode 0700).
std::string StandInFolder(const std::string& relative);

}  // namespace win32_impl
