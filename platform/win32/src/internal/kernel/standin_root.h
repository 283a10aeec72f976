// Where the stand-in keeps state outside the process. DV_WIN32_ROOT moves all of it, so each
// test runs in a world of its own.
#pragma once

#include <string>

namespace win32_impl {

constexpr const char* kRootVariable = "DV_WIN32_ROOT";

// The root folder: DV_WIN32_ROOT, else $XDG_DATA_HOME/dvwin32, else ~/.local/share/dvwin32.
std::string StandInRoot();
// A folder under the root, created with its parents when missing (mode 0700).
std::string StandInFolder(const std::string& relative);

}  // namespace win32_impl
