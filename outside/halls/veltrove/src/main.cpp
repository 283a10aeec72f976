// The Veltrove desktop hall stand-in: takes the launcher's TCP link on 127.0.0.1, answers as a
// script file says and logs every event, deciphered, as one JSON line. Ends on SIGTERM or SIGINT.
#include "tcp_hall/hall_codec.h"
#include "veltrove_wire.h"

int main(int argc, char** argv) {
  veltrove_hall::VeltroveWire wire;
  return tcp_hall::RunTcpHall(argc, argv, "veltrove_hall", wire);
}
