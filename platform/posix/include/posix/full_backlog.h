// Binding a cpp-httplib server so that it listens with the system's longest backlog. The library
// asks for 5: a client that opens more connections at once (a downloader's slices) has the
// others' first packets dropped and sent again a second later. For the programs and tests that
// serve with that library, which link it themselves.
#pragma once

#include <httplib.h>
#include <sys/socket.h>

#include <string>

namespace posix {

// Binds server to host:port (port 0: any free one) and listens with the longest backlog. The
// port, or -1 when it cannot bind or listen. The server keeps the library's socket options.
inline int BindWithFullBacklog(httplib::Server& server, const std::string& host, int port) {
  int listener = -1;
  server.set_socket_options([&listener](socket_t socket) {
    httplib::default_socket_options(socket);
    listener = socket;
  });
  int bound = -1;
  if (port == 0) {
    bound = server.bind_to_any_port(host);
  } else if (server.bind_to_port(host, port)) {
    bound = port;
  }
  server.set_socket_options(httplib::default_socket_options);  // the hook above refers to a local
  // Listening again on the bound socket sets the backlog.
  return bound > 0 && listen(listener, SOMAXCONN) == 0 ? bound : -1;
}

}  // namespace posix
