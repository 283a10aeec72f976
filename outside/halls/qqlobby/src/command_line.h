// qqlobby --script FILE [--port N] [--log FILE] [--ready FILE] [--max-message BYTES]
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace qqlobby {

struct Options {
  std::string script;
  int port = 0;       // on 127.0.0.1; 0: any free port
  std::string log;    // empty: no event log
  std::string ready;  // empty: the port is only printed
  std::size_t maxMessage = 1024 * 1024;
};

struct OptionsOrError {
  std::optional<Options> options;
  std::string error;
};

OptionsOrError ParseOptions(int argc, const char* const* argv);

extern const char* const kUsage;

}  // namespace qqlobby
