// crash_watcher.exe <pipe name> <dump folder>: the crash server the launcher starts beside itself.
// Exit codes: 0 window closed, 2 bad arguments, 3 another server serves the pipe, 4 the pipe cannot
// be taken, 5 no window or no service thread.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "crash_server.h"
#include "pipe_listener.h"
#include "report/crash/crash_pipe.h"
#include "support/text/text_conversion.h"
#include "watcher_window.h"

namespace {

void ReleaseStandardStreams() {
  const int null = open("/dev/null", O_RDWR | O_CLOEXEC);
  if (null < 0) return;
  for (int stream = 0; stream <= 2; ++stream) dup2(null, stream);
  close(null);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: crash_watcher.exe <pipe name> <dump folder>\n");
    return 2;
  }
  std::optional<GAMELAUNCHER::PipeSocketPath> path = GAMELAUNCHER::PipeSocketPathFor(GAMELAUNCHER::Utf8ToWide(argv[1]));
  if (!path) {
    std::fprintf(stderr, "crash_watcher: not a pipe name: %s\n", argv[1]);
    return 2;
  }
  crash_watcher::PipeListener listener = crash_watcher::ListenOnPipe(*path);
  if (listener.status == crash_watcher::PipeListener::Status::AlreadyServed) return 3;
  if (listener.status != crash_watcher::PipeListener::Status::Listening) {
    std::fprintf(stderr, "crash_watcher: cannot serve %s\n", path->Socket().c_str());
    return 4;
  }
  // A background server: it lets go of the terminal or pipe it was started with, so that whoever
  // reads the launcher's output to its end does not wait for the server too.
  ReleaseStandardStreams();
  // The lock stays held until we return.
  crash_watcher::CrashServer server(std::move(listener.socket), argv[2]);
  // Serving before the window shows: whoever waits for the window may connect at once.
  if (!server.Start() || !crash_watcher::CreateWatcherWindow()) return 5;
  crash_watcher::RunMessageLoop();
  server.Stop();
  return 0;
}
