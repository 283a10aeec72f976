// Paths of executables, read from /proc.
#pragma once

#include <sys/types.h>

#include <string>

namespace win32_impl {

// The running program's file (/proc/self/exe); "" when it cannot be read.
std::string ExecutablePath();
// The folder of ExecutablePath(), without a trailing '/'.
std::string ExecutableFolder();
// The program file of a process; false with errno set when the link cannot be read.
bool ProcessImagePath(pid_t pid, std::string& path);

}  // namespace win32_impl
