// The listener of this process: a Unix socket in the session folder (named after the process, see
// ListenerPath) and a thread that hands what other processes post and send to this process's
// windows and threads to their queues. The thread serves its peers side by side without ever
// blocking on one (within the limits of win32_standin::MessageLimits), and writes the replies the
// windows' threads hand it, so a window's thread never waits on a peer either. It serves the
// session of one stand-in root and moves when the root changes. When the process exits, the
// replies already handed over still go out (each within the send time-out), then the socket and
// the process's windows leave the session; after a crash other processes sweep them.
#pragma once

#include <string>

namespace win32_impl {

// Listens in the folder from now on; false when the socket cannot be made there (for instance a
// path too long for a Unix socket), and then only this process can reach its windows.
bool ListenInSessionFolder(const std::string& folder);

}  // namespace win32_impl
