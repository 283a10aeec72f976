// The Tencent lobby stand-in: takes WebSocket links on 127.0.0.1 at "/websocket/<id>", answers as
// a script file says and logs every event as one JSON line. Ends cleanly on SIGTERM or SIGINT.
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "command_line.h"
#include "event_log.h"
#include "lobby_server.h"
#include "posix/unique_fd.h"
#include "script_file.h"

namespace {

int Fail(const std::string& error) {
  std::cerr << "qqlobby: " << error << "\n";
  return 1;
}

// Written beside the file and renamed over it, so a reader never sees half a port.
std::string WritePortFile(const std::string& path, int port) {
  const std::string temporary = path + ".tmp";
  const std::string text = std::to_string(port) + "\n";
  posix::UniqueFd file(open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!file || write(file.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size()) || !file.close())
    return "cannot write " + temporary + ": " + std::strerror(errno);
  if (std::rename(temporary.c_str(), path.c_str()) != 0)
    return "cannot rename " + temporary + ": " + std::strerror(errno);
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  const qqlobby::OptionsOrError parsed = qqlobby::ParseOptions(argc, argv);
  if (!parsed.options) {
    std::cerr << "qqlobby: " << parsed.error << "\n" << qqlobby::kUsage;
    return 2;
  }
  const qqlobby::Options& options = *parsed.options;
  qqlobby::ScriptFile script(options.script);
  if (std::string error = script.Load(); !error.empty()) return Fail(options.script + ": " + error);
  qqlobby::EventLog log;
  if (!options.log.empty()) {
    if (std::string error = log.Open(options.log); !error.empty()) return Fail(error);
  }

  // The stop signals wait for sigwait below, whichever thread they would have reached.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  qqlobby::LobbyServer server(script, log, options.maxMessage);
  if (std::string error = server.Listen(options.port); !error.empty()) return Fail(error);
  server.Start();
  std::cout << "qqlobby: listening on 127.0.0.1:" << server.port() << std::endl;
  if (!options.ready.empty()) {
    if (std::string error = WritePortFile(options.ready, server.port()); !error.empty()) return Fail(error);
  }
  int received = 0;
  sigwait(&stopSignals, &received);
  server.Stop();
  return 0;
}
