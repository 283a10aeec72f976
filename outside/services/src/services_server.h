// The HTTP(S) server: every request of every method goes to the scripted answer. Owns the
// library's threads: Start runs them, Stop ends every connection (stalled ones at once) and joins
// them.
#pragma once

#include <httplib.h>

#include <future>
#include <memory>
#include <string>

#include "command_line.h"
#include "scripted_answer.h"

namespace services {

class ServicesServer {
 public:
  explicit ServicesServer(ScriptedAnswer answer);
  ~ServicesServer();
  ServicesServer(const ServicesServer&) = delete;
  ServicesServer& operator=(const ServicesServer&) = delete;

  // Listens where the command line says (HTTPS when it names a certificate); the error when it
  // cannot.
  std::string Listen(const CommandLine& commandLine);
  int port() const { return port_; }
  // Takes requests on the library's threads; returns once it does.
  void Start();
  void Stop();

 private:
  ScriptedAnswer answer_;
  std::unique_ptr<httplib::Server> server_;
  int port_ = -1;
  std::future<bool> serving_;
};

}  // namespace services
