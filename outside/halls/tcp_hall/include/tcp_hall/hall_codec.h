// How one hall's messages look on the wire, for the scripted TCP hall server.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tcp_hall {

class HallCodec {
 public:
  virtual ~HallCodec() = default;
  // The bytes of one message of the hall; a step may ask for it unenciphered.
  virtual std::string Encode(const nlohmann::json& message, bool plain) = 0;
  // The hall's probe, for halls that have one; "" otherwise.
  virtual std::string Probe() const { return ""; }
  // The launcher's messages these bytes complete, each as a log record: "text" (what it says,
  // deciphered) and whatever else the wire told ("plain", "flags", ...).
  virtual std::vector<nlohmann::json> Feed(std::string_view bytes) = 0;
  // A new link: nothing held, no key.
  virtual void Reset() = 0;
};

// Runs the program: options, script, log, the server, until SIGTERM or SIGINT. name prefixes its
// messages.
int RunTcpHall(int argc, char** argv, const char* name, HallCodec& codec);

}  // namespace tcp_hall
