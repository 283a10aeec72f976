// Taking the pipe: its folder made ours and private, its lock taken, a stale socket replaced.
#pragma once

#include "posix/unique_fd.h"
#include "report/crash/crash_pipe.h"

namespace crash_watcher {

struct PipeListener {
  enum class Status { Listening, AlreadyServed, Failed };
  Status status = Status::Failed;
  posix::UniqueFd lock;    // held while we serve: it tells launchers and later servers who serves
  posix::UniqueFd socket;  // listening
};

// Makes the folder (0700, ours), takes the lock beside the socket without waiting
// (AlreadyServed when a live server holds it), and binds a fresh socket: one left by a server that
// died is removed first, since the lock says nobody serves it.
PipeListener ListenOnPipe(const GAMELAUNCHER::PipeSocketPath& path);

}  // namespace crash_watcher
