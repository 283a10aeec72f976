/*
 * Runs an httplib server on a loopback port for tests, either plain or over TLS with a test
 * certificate. Init binds a system-chosen port at construction, so url works before Start. Start
 * runs the listen loop on a thread and waits until it is running; Stop ends the loop and joins the
 * thread. Every routed request is stored under a mutex with its method, path, headers, body and
 * status, read back by requests and cleared by ClearRequests.
 */
#include "kit/local_http_server.h"

#include <stdexcept>

#include "kit/test_certificate.h"
#include "kit/wait.h"
#include "posix/full_backlog.h"

namespace kit {
namespace {

// Enough workers that a client holding many keep-alive connections never waits for one.
constexpr size_t kWorkerThreads = 64;

}  // namespace

LocalHttpServer::LocalHttpServer() : server_(std::make_unique<httplib::Server>()) { Init(); }

LocalHttpServer::LocalHttpServer(const TestCertificate& certificate)
    : server_(std::make_unique<httplib::SSLServer>(certificate.certificate(), certificate.key())), scheme_("https") {
  Init();
}

void LocalHttpServer::Init() {
  server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  // One connection may carry up to 1000 requests before the server closes it.
  server_->set_keep_alive_max_count(1000);
  // Recorded before the answer goes out, so a client that has its answer finds its request logged.
  server_->set_post_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The status recorded is the one the route handler set on the response.
    requests_.push_back({request.method, request.path, request.headers, request.body, response.status});
  });
  // Port 0 lets the system pick a free port, and the bound port is returned.
  port_ = posix::BindWithFullBacklog(*server_, "127.0.0.1", 0);
  if (port_ <= 0) throw std::runtime_error("cannot bind a port on 127.0.0.1");
}

LocalHttpServer::~LocalHttpServer() { Stop(); }

void LocalHttpServer::Start() {
  // A second Start does nothing; likewise Stop does nothing when no thread runs, so the destructor
  // works whether or not Start was called.
  if (thread_.joinable()) return;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Uses WaitUntil's default deadline.
  if (!WaitUntil([this] { return server_->is_running(); })) {
    throw std::runtime_error("the local HTTP server did not start");
  }
}

void LocalHttpServer::Stop() {
  if (!thread_.joinable()) return;
  server_->stop();
  thread_.join();
}

std::string LocalHttpServer::url(const std::string& path) const {
  return scheme_ + "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<RecordedRequest> LocalHttpServer::requests() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return requests_;
}

void LocalHttpServer::ClearRequests() {
  std::lock_guard<std::mutex> lock(mutex_);
  requests_.clear();
}

}  // namespace kit
