// Where a connection may go, and the non-blocking socket calls that take it there.
#pragma once

#include <sys/socket.h>

#include <string>
#include <vector>

#include "posix/unique_fd.h"

namespace hallnet {

struct Endpoint {
  sockaddr_storage address{};
  socklen_t length = 0;
};

// Every TCP endpoint of host and port, in the resolver's order; false when the name does not
// resolve.
bool Resolve(const std::string& host, const std::string& port, std::vector<Endpoint>& endpoints);

// A non-blocking socket whose connect to the endpoint is under way (or done); none, with the errno
// in error, when the attempt failed at once.
posix::UniqueFd StartConnect(const Endpoint& endpoint, int& error);

// The pending error of a socket: how its connect ended (0 when it succeeded).
int PendingError(int fd);

}  // namespace hallnet
