// The Dravon PC hall stand-in: takes the launcher's TCP link on 127.0.0.1, answers as a script
// file says and logs every frame, deciphered, as one JSON line. Ends on SIGTERM or SIGINT.
#include "dravonpc_wire.h"
#include "tcp_hall/hall_codec.h"

int main(int argc, char** argv) {
  dravonpc_hall::DravonPcWire wire;
  return tcp_hall::RunTcpHall(argc, argv, "dravonpc_hall", wire);
}
