#include "services_server.h"

#include <chrono>

#include "connection.h"
#include "growing_pool.h"
#include "headers_as_sent.h"
#include "posix/full_backlog.h"

namespace services {

ServicesServer::ServicesServer(ScriptedAnswer answer) : answer_(answer) {}

ServicesServer::~ServicesServer() { Stop(); }

std::string ServicesServer::Listen(const CommandLine& commandLine) {
  if (commandLine.certificate.empty()) {
    server_ = std::make_unique<httplib::Server>();
  } else {
    server_ = std::make_unique<httplib::SSLServer>(commandLine.certificate.c_str(), commandLine.key.c_str());
    if (!server_->is_valid()) return "cannot use the certificate " + commandLine.certificate + " and its key";
  }
  server_->new_task_queue = [] { return new GrowingPool(); };
  server_->set_keep_alive_max_count(1000);
  // Small answers go out at once, as a web server sends them, not after the client's delayed ACK.
  server_->set_tcp_nodelay(true);
  server_->set_pre_routing_handler([](const httplib::Request& request, httplib::Response&) {
    // The library hands this hook its own, non-const request before it reads the body.
    KeepRequestAsSent(const_cast<httplib::Request&>(request));
    return httplib::Server::HandlerResponse::Unhandled;
  });
  const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
    answer_(request, response);
  };
  // HEAD goes to the GET handlers; the library refuses methods beyond these with 400.
  server_->Get(".*", answer).Post(".*", answer).Put(".*", answer).Patch(".*", answer).Delete(".*", answer);
  server_->Options(".*", answer);
  port_ = posix::BindWithFullBacklog(*server_, commandLine.host, commandLine.port);
  if (port_ <= 0) return "cannot listen on " + commandLine.host + ":" + std::to_string(commandLine.port);
  return "";
}

void ServicesServer::Start() {
  serving_ = std::async(std::launch::async, [this] { return server_->listen_after_bind(); });
  // Until it runs, a stop would be lost.
  while (!server_->is_running() && serving_.wait_for(std::chrono::milliseconds(1)) != std::future_status::ready) {
  }
}

void ServicesServer::Stop() {
  if (!serving_.valid()) return;
  server_->stop();
  // The library joins its workers only when their connections end; one accepted as the listener
  // closed may come after a sweep, so the sweep goes on until the library is done.
  do {
    EndConnections(port_);
  } while (serving_.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready);
  serving_.get();
}

}  // namespace services
