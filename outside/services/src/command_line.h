// services --script FILE [--listen HOST:PORT] [--log FILE] [--ready FILE] [--cert PEM --key PEM]
#pragma once

#include <optional>
#include <string>

namespace services {

struct CommandLine {
  std::string script;
  std::string host = "127.0.0.1";
  int port = 0;             // 0: any free port
  std::string log;          // empty: no request log
  std::string ready;        // empty: the port is not told
  std::string certificate;  // both empty: plain HTTP
  std::string key;
};

struct CommandLineOrError {
  std::optional<CommandLine> commandLine;
  std::string error;
};

CommandLineOrError ParseCommandLine(int argc, const char* const* argv);

extern const char* const kUsage;

}  // namespace services
