// Connections a client opens at once, as a downloader does for its slices.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>

#include <cerrno>
#include <vector>

#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "posix/unique_fd.h"

namespace {

posix::UniqueFd ConnectWithoutWaiting(int port) {
  posix::UniqueFd socket(::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const int result = connect(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address);
  EXPECT_TRUE(result == 0 || errno == EINPROGRESS) << errno;
  return socket;
}

bool Established(int socket) {
  pollfd writable{socket, POLLOUT, 0};
  return poll(&writable, 1, 0) == 1 && (writable.revents & POLLOUT) != 0;
}

// The system establishes them all while the program has yet to take them: none has its first
// packet dropped, to be sent again a second or more later.
TEST(ServicesConnections, ManyOpenedAtOnceAreAllEstablishedBeforeTheyAreTaken) {
  kit::TempWorld world;
  kit::ServicesProcess services(world.root(), R"({"routes": []})");
  services.process().Kill(SIGSTOP);  // takes none until it goes on
  std::vector<posix::UniqueFd> connections;
  for (int i = 0; i < 64; ++i) connections.push_back(ConnectWithoutWaiting(services.port()));
  size_t established = 0;
  const bool all = kit::WaitUntil([&] {
    established = 0;
    for (const auto& connection : connections) established += Established(connection.get()) ? 1 : 0;
    return established == connections.size();
  });
  services.process().Kill(SIGCONT);
  EXPECT_TRUE(all) << established << " of " << connections.size() << " established";
}

}  // namespace
