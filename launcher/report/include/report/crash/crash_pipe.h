// The crash server's named pipe, as a Unix socket. "\\.\pipe\A\B" is the socket B in the folder
// <root>/pipes/A, where <root> is the Win32 stand-in's folder for outside state
// (win32_standin::StandInRoot), so each test world has its own pipes.
// The folder belongs to the server's user and only that user may enter it (0700). Beside the
// socket, B.lock is locked by the serving process for as long as it serves (a POSIX record lock).
#pragma once

#include <sys/socket.h>
#include <sys/un.h>

#include <functional>
#include <optional>
#include <string>

#include "posix/unique_fd.h"

namespace GAMELAUNCHER {

struct PipeSocketPath {
  std::string folder;
  std::string name;

  std::string Socket() const { return folder + "/" + name; }
  std::string LockFile() const { return folder + "/" + name + ".lock"; }
};

// Nothing for a name that is not "\\.\pipe\" followed by one or more names separated by
// backslashes (none of them empty, "." or "..").
std::optional<PipeSocketPath> PipeSocketPathFor(const std::wstring& pipeName);

// Calls use with the socket's address. A path longer than an address holds is reached through
// a descriptor of its folder ("/proc/self/fd/N/name"), kept open during the call. False when the
// folder cannot be opened, otherwise what use returned.
bool WithPipeAddress(const PipeSocketPath& path, const std::function<bool(const sockaddr_un&, socklen_t)>& use);

// A close-on-exec SOCK_SEQPACKET socket connected to the pipe, whose server runs as our user;
// invalid when there is none or it runs as another user.
posix::UniqueFd ConnectToPipe(const PipeSocketPath& path);

}  // namespace GAMELAUNCHER
