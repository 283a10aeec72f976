// Finding and ending the crash server of a pipe: the process that holds the lock beside its socket
// (see crash_pipe.h). Only that process is ended, never another program of the same name, so two
// installations (or two test worlds) do not end each other's servers.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace GAMELAUNCHER {

// The serving process's id; nothing when no process serves the pipe.
std::optional<std::uint32_t> CrashServerProcessId(const std::wstring& pipeName);

// Ends the serving process with exit code 0 and waits at most `wait` until it has let the pipe go
// (its lock goes with its last thread). True when that process no longer serves the pipe.
bool EndCrashServer(const std::wstring& pipeName, std::chrono::milliseconds wait);

}  // namespace GAMELAUNCHER
