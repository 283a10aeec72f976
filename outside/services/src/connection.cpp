/*
 * Finds the socket behind an HTTP request by scanning the process's descriptors in /proc/self/fd
 * and matching each connected socket's local and peer addresses. Endpoints are turned into text
 * with inet_ntop and ports into host order, so they compare with the library's request fields. The
 * actions shut a connection down, reset it, wait for the peer to hang up, or end every connection
 * on a port, and none of them closes a descriptor.
 */
#include "connection.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace services {
namespace {

struct Endpoint {
  std::string address;
  int port = -1;
};

// Only IPv4 and IPv6 give an endpoint; any other family, such as a Unix socket, gives nothing, and
// the scan skips it.
std::optional<Endpoint> EndpointOf(const sockaddr_storage& storage) {
  char text[INET6_ADDRSTRLEN] = {};
  if (storage.ss_family == AF_INET) {
    const auto& address = reinterpret_cast<const sockaddr_in&>(storage);
    if (!inet_ntop(AF_INET, &address.sin_addr, text, sizeof text)) return std::nullopt;
    return Endpoint{text, ntohs(address.sin_port)};
  }
  if (storage.ss_family == AF_INET6) {
    const auto& address = reinterpret_cast<const sockaddr_in6&>(storage);
    if (!inet_ntop(AF_INET6, &address.sin6_addr, text, sizeof text)) return std::nullopt;
    return Endpoint{text, ntohs(address.sin6_port)};
  }
  return std::nullopt;
}

struct FolderCloser {
  void operator()(DIR* folder) const { closedir(folder); }
};

// Calls visit with each open connected socket's descriptor and its two endpoints.
void ForEachConnection(const std::function<void(int, const Endpoint& local, const Endpoint& peer)>& visit) {
  std::unique_ptr<DIR, FolderCloser> folder(opendir("/proc/self/fd"));
  if (!folder) return;
  // The open folder holds a descriptor of its own among the ones listed, and that number is
  // skipped.
  const int own = dirfd(folder.get());
  while (const dirent* entry = readdir(folder.get())) {
    char* end = nullptr;
    const long number = std::strtol(entry->d_name, &end, 10);
    // Entries such as "." and ".." are not numbers and are skipped.
    if (*end != '\0' || end == entry->d_name || number == own) continue;
    const int fd = static_cast<int>(number);
    sockaddr_storage local{};
    sockaddr_storage peer{};
    socklen_t localLength = sizeof local;
    socklen_t peerLength = sizeof peer;
    // getsockname fails on descriptors that are not sockets, and getpeername fails on sockets that
    // are not connected, such as a listening one; both kinds are skipped.
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localLength) != 0) continue;
    if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerLength) != 0) continue;
    const auto localEnd = EndpointOf(local);
    const auto peerEnd = EndpointOf(peer);
    if (localEnd && peerEnd) visit(fd, *localEnd, *peerEnd);
  }
}

}  // namespace

int ConnectionOf(const httplib::Request& request) {
  int found = -1;
  ForEachConnection([&](int fd, const Endpoint& local, const Endpoint& peer) {
    if (local.port == request.local_port && peer.port == request.remote_port && peer.address == request.remote_addr) {
      found = fd;
    }
  });
  return found;
}

// SHUT_RDWR sends FIN and makes later reads and writes on the descriptor fail, while the
// descriptor stays open for the library to close.
void CloseWithoutReply(int connection) { shutdown(connection, SHUT_RDWR); }

void Reset(int connection) {
  // Dissolving a TCP connection's association aborts it: Linux sends RST and the socket stays
  // open, unconnected, for its owner to close.
  sockaddr unspecified{};
  unspecified.sa_family = AF_UNSPEC;
  connect(connection, &unspecified, sizeof unspecified);
}

bool WaitForHangUp(int connection, std::optional<std::chrono::milliseconds> time) {
  // Without a time, the deadline is the steady clock's largest point and poll waits with no
  // timeout.
  const auto end = time ? std::chrono::steady_clock::now() + *time : std::chrono::steady_clock::time_point::max();
  for (;;) {
    int timeout = -1;
    if (time) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
      if (left.count() <= 0) return false;
      // One millisecond is added because the cast rounds the time left down, so poll never wakes
      // before the deadline; the cap of 2^30 ms keeps the value within an int.
      timeout = static_cast<int>(std::min<long long>(left.count() + 1, 1 << 30));
    }
    // POLLRDHUP reports the peer closing its side, and poll always reports POLLHUP and POLLERR
    // even unasked; arriving data does not wake it, since POLLIN is not asked for.
    pollfd watched{connection, POLLRDHUP, 0};
    const int ready = poll(&watched, 1, timeout);
    if (ready > 0) return true;
    // EINTR restarts the wait with the time that is left; any other poll error counts as the
    // connection having ended.
    if (ready < 0 && errno != EINTR) return true;
  }
}

// Matches on the local port alone, so every connected socket on that port is shut down, whatever
// its peer.
void EndConnections(int localPort) {
  ForEachConnection([localPort](int fd, const Endpoint& local, const Endpoint&) {
    if (local.port == localPort) CloseWithoutReply(fd);
  });
}

}  // namespace services
