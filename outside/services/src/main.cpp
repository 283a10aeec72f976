// The stand-in of the remote services: answers HTTP(S) requests as a script file says and logs
// each request. Ends cleanly on SIGTERM or SIGINT.
#include <signal.h>

#include <iostream>

#include "command_line.h"
#include "ready_file.h"
#include "reply_script.h"
#include "request_log.h"
#include "request_tally.h"
#include "scripted_answer.h"
#include "services_server.h"

namespace {

int Fail(const std::string& error) {
  std::cerr << "services: " << error << "\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const services::CommandLineOrError parsed = services::ParseCommandLine(argc, argv);
  if (!parsed.commandLine) {
    std::cerr << "services: " << parsed.error << "\n" << services::kUsage;
    return 2;
  }
  const services::CommandLine& commandLine = *parsed.commandLine;

  services::ReplyScript script(commandLine.script);
  if (std::string error = script.Load(); !error.empty()) return Fail(commandLine.script + ": " + error);
  services::RequestLog log;
  if (!commandLine.log.empty()) {
    if (std::string error = log.Open(commandLine.log); !error.empty()) return Fail(error);
  }

  // The stop signals wait for sigwait below, whichever thread they would have reached; a client
  // gone before its reply is written must not end the program.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGTERM);
  sigaddset(&stopSignals, SIGINT);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  signal(SIGPIPE, SIG_IGN);

  services::RequestTally tally;
  services::ServicesServer server(services::ScriptedAnswer(script, log, tally));
  if (std::string error = server.Listen(commandLine); !error.empty()) return Fail(error);
  server.Start();
  if (!commandLine.ready.empty()) {
    if (std::string error = services::WriteReadyFile(commandLine.ready, server.port()); !error.empty()) {
      return Fail(error);
    }
  }
  int received = 0;
  sigwait(&stopSignals, &received);
  server.Stop();
  return 0;
}
