// Connections a client opens at once, as a downloader does for its slices, to the services
// stand-in and to the tests' local server, which listen alike.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>

#include <cerrno>
#include <functional>
#include <vector>

#include "kit/local_http_server.h"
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

using ConnectTo = std::function<void(int port)>;

struct ServerCase {
  const char* name;
  // Runs connect against the server while it listens but takes no connection.
  void (*whileHeld)(const kit::TempWorld& world, const ConnectTo& connect);

  friend void PrintTo(const ServerCase& tested, std::ostream* out) { *out << tested.name; }
};

const ServerCase kServerCases[] = {
    {"ServicesProgram",
     [](const kit::TempWorld& world, const ConnectTo& connect) {
       kit::ServicesProcess services(world.root(), R"({"routes": []})");
       services.process().Kill(SIGSTOP);  // takes none until it goes on
       connect(services.port());
       services.process().Kill(SIGCONT);
     }},
    {"KitServer",
     [](const kit::TempWorld&, const ConnectTo& connect) {
       kit::LocalHttpServer server;  // not started: takes none
       connect(server.port());
     }},
};

class ConnectionsAtOnce : public testing::TestWithParam<ServerCase> {};

// The system establishes them all while the server has yet to take them: none has its first
// packet dropped, to be sent again a second or more later.
TEST_P(ConnectionsAtOnce, AreAllEstablishedBeforeTheyAreTaken) {
  kit::TempWorld world;
  std::vector<posix::UniqueFd> connections;
  size_t established = 0;
  bool all = false;
  GetParam().whileHeld(world, [&](int port) {
    for (int i = 0; i < 64; ++i) connections.push_back(ConnectWithoutWaiting(port));
    all = kit::WaitUntil([&] {
      established = 0;
      for (const auto& connection : connections) established += Established(connection.get()) ? 1 : 0;
      return established == connections.size();
    });
  });
  EXPECT_TRUE(all) << established << " of " << connections.size() << " established";
}

INSTANTIATE_TEST_SUITE_P(Servers, ConnectionsAtOnce, testing::ValuesIn(kServerCases),
                         [](const testing::TestParamInfo<ServerCase>& tested) { return tested.param.name; });

}  // namespace
