// The R2Games desktop client stand-in: takes the launcher's TCP link on 127.0.0.1, answers as a
// script file says and logs every event, deciphered, as one JSON line. Ends on SIGTERM or SIGINT.
#include "r2games_wire.h"
#include "tcp_hall/hall_codec.h"

int main(int argc, char** argv) {
  r2games_hall::R2GamesWire wire;
  return tcp_hall::RunTcpHall(argc, argv, "r2games_hall", wire);
}
