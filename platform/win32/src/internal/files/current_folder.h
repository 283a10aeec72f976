// The process's current folder and joining names onto a folder, in native '/' paths.
#pragma once

#include <string>

namespace win32_impl {

// Empty when the current folder cannot be read (errno tells why).
std::string CurrentFolder();
// folder + '/' + name, without doubling a separator the folder already ends with.
std::string JoinNative(const std::string& folder, const std::string& name);

}  // namespace win32_impl
