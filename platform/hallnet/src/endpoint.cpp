/*
 * Resolves a host and numeric port to stream endpoints and starts non-blocking connects to them;
 * PendingError then reads how such a connect ended.
 */
#include "endpoint.h"

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>

#include <cerrno>
#include <cstring>

namespace hallnet {

bool Resolve(const std::string& host, const std::string& port, std::vector<Endpoint>& endpoints) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  // AI_NUMERICSERV takes the port as a number and skips any service-name lookup.
  hints.ai_flags = AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0) return false;
  for (addrinfo* entry = found; entry; entry = entry->ai_next) {
    // Results are appended to endpoints, and an address too large for sockaddr_storage is skipped.
    if (entry->ai_addrlen > sizeof(sockaddr_storage)) continue;
    Endpoint endpoint;
    std::memcpy(&endpoint.address, entry->ai_addr, entry->ai_addrlen);
    endpoint.length = entry->ai_addrlen;
    endpoints.push_back(endpoint);
  }
  freeaddrinfo(found);
  return !endpoints.empty();
}

posix::UniqueFd StartConnect(const Endpoint& endpoint, int& error) {
  posix::UniqueFd fd(socket(endpoint.address.ss_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  if (!fd) {
    error = errno;
    return fd;
  }
  // Hall messages are small and answered at once; do not hold them back.
  int on = 1;
  setsockopt(fd.get(), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  // EINPROGRESS is the normal answer of a non-blocking connect that is still under way, so the
  // socket is kept; any other failure returns an empty descriptor.
  if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&endpoint.address), endpoint.length) != 0 &&
      errno != EINPROGRESS) {
    error = errno;
    fd.reset();
  }
  return fd;
}

int PendingError(int fd) {
  int error = 0;
  socklen_t size = sizeof error;
  // If the query itself fails, its errno is returned in place of the connect error.
  if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) return errno;
  return error;
}

}  // namespace hallnet
