/*
 * Runs the listening socket and the set of live links. Listen binds a loopback port (0 lets the
 * kernel pick one) and must come before Start. Start's thread refreshes the script, reaps finished
 * links and accepts clients, waking at least every 50 ms. links_ is guarded by mutex_ because
 * CurrentScript also runs on link threads through services_. Stop joins the accepting thread
 * first, then destroys the links.
 */
#include "lobby_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace qqlobby {
namespace {

constexpr int kLookAgainMs = 50;  // how often the script is looked at while no client comes

std::string SystemError(const std::string& what) { return what + ": " + std::strerror(errno); }

}  // namespace

LobbyServer::LobbyServer(ScriptFile& script, EventLog& log, size_t maxMessage)
    : script_(script), services_{[this] { return CurrentScript(); }, log, maxMessage} {}

LobbyServer::~LobbyServer() { Stop(); }

std::string LobbyServer::Listen(int port) {
  listener_.reset(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (!listener_) return SystemError("cannot make a socket");
  const int on = 1;
  // Lets a restarted lobby bind a port still held by connections in TIME_WAIT.
  setsockopt(listener_.get(), SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<std::uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listener_.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return SystemError("cannot listen on 127.0.0.1:" + std::to_string(port));
  if (listen(listener_.get(), SOMAXCONN) != 0) return SystemError("cannot listen");
  socklen_t length = sizeof address;
  if (getsockname(listener_.get(), reinterpret_cast<sockaddr*>(&address), &length) != 0)
    return SystemError("cannot read the port");
  // With port 0 the kernel chose the port, so it is read back here.
  port_ = ntohs(address.sin_port);
  return "";
}

void LobbyServer::Start() {
  acceptor_ = std::thread([this] {
    while (!stop_) {
      // Called for its side effect: a fresh script's load steps are pushed even while no link asks
      // for the script.
      CurrentScript();
      ReapFinished();
      pollfd ready{listener_.get(), POLLIN, 0};
      // At most one client per wake, and the next pass comes at once when more are waiting.
      if (poll(&ready, 1, kLookAgainMs) > 0) Accept();
    }
  });
}

void LobbyServer::Stop() {
  stop_ = true;
  if (acceptor_.joinable()) acceptor_.join();
  std::vector<std::unique_ptr<Link>> links;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Destroyed outside the lock: a link's destructor joins its thread, which may be inside
    // CurrentScript waiting for mutex_.
    links.swap(links_);
  }
  links.clear();  // each link stops and joins its thread
}

std::shared_ptr<const Script> LobbyServer::CurrentScript() {
  const ScriptFile::Current current = script_.Get();
  const Rule* load = current.fresh ? current.script->First(Trigger::Load) : nullptr;
  if (load) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Links still reading their head get the steps too, but they run them only once Serve starts.
    // Links accepted later do not get them.
    for (const auto& link : links_) link->Push(load->steps);
  }
  return current.script;
}

void LobbyServer::Accept() {
  posix::UniqueFd client(accept4(listener_.get(), nullptr, nullptr, SOCK_CLOEXEC));
  if (!client) return;
  // Lobby messages are small and answered at once.
  const int on = 1;
  setsockopt(client.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  // Ids start at 1 and are only touched by the accepting thread.
  auto link = std::make_unique<Link>(++lastLinkId_, std::move(client), services_);
  std::lock_guard<std::mutex> lock(mutex_);
  links_.push_back(std::move(link));
}

// Finished links move out under the lock and are destroyed at the end of this function, after the
// lock is released.
void LobbyServer::ReapFinished() {
  std::vector<std::unique_ptr<Link>> finished;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto& link : links_) {
      if (link->finished()) finished.push_back(std::move(link));
    }
    links_.erase(std::remove(links_.begin(), links_.end(), nullptr), links_.end());
  }
  // Their threads are done; joining them waits for nothing.
}

}  // namespace qqlobby
