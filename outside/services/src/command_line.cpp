/*
 * Parses the services command line as option and value pairs into CommandLine, stopping at the
 * first error with a message for the user. --listen is split into host and port, and the other
 * options name files and are stored through a table of pointers into the result. After the loop,
 * --script is required, and --cert and --key must come together.
 */
#include "command_line.h"

#include <cstdlib>
#include <map>

namespace services {

const char* const kUsage =
    "usage: services --script FILE [--listen HOST:PORT] [--log FILE] [--ready FILE] [--cert PEM --key PEM]\n"
    "  --script  the replies (JSON), read again whenever the file changes\n"
    "  --listen  where to listen (default 127.0.0.1:0, port 0: any free port)\n"
    "  --log     the request log, one JSON line per request, appended\n"
    "  --ready   written (atomically) with the port once requests are taken\n"
    "  --cert, --key  PEM files: HTTPS instead of HTTP\n";

namespace {

// "127.0.0.1:8080", "[::1]:0".
bool ParseListen(const std::string& text, CommandLine& commandLine) {
  // The last colon splits the host from the port, so an IPv6 address keeps its own colons:
  // "[::1]:0" gives host "::1" and port 0. A text that starts with the colon has no host and is
  // refused.
  const size_t colon = text.rfind(':');
  if (colon == std::string::npos || colon == 0) return false;
  std::string host = text.substr(0, colon);
  // Brackets are removed only when both are present and something is between them, so "[]" stays
  // as it is.
  if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  const std::string port = text.substr(colon + 1);
  char* end = nullptr;
  const long number = std::strtol(port.c_str(), &end, 10);
  // end must reach the string's end, so "80x" fails; an empty port fails too, although strtol
  // reads it as 0.
  if (port.empty() || *end != '\0' || number < 0 || number > 65535) return false;
  commandLine.host = host;
  commandLine.port = static_cast<int>(number);
  return true;
}

}  // namespace

CommandLineOrError ParseCommandLine(int argc, const char* const* argv) {
  CommandLine commandLine;
  // The pointers aim into commandLine, so values set through them end up in the copy that is
  // returned.
  const std::map<std::string, std::string*> files = {{"--script", &commandLine.script},
                                                     {"--log", &commandLine.log},
                                                     {"--ready", &commandLine.ready},
                                                     {"--cert", &commandLine.certificate},
                                                     {"--key", &commandLine.key}};
  // Every option takes exactly one value, so the index steps by two, and an option left at the end
  // without a value is an error.
  for (int i = 1; i < argc; i += 2) {
    const std::string option = argv[i];
    if (i + 1 >= argc) return {std::nullopt, option + " needs a value"};
    const std::string value = argv[i + 1];
    if (option == "--listen") {
      if (!ParseListen(value, commandLine)) return {std::nullopt, "--listen takes HOST:PORT, not " + value};
      continue;
    }
    const auto file = files.find(option);
    if (file == files.end()) return {std::nullopt, "unknown option " + option};
    // A repeated option keeps its last value.
    if (value.empty()) return {std::nullopt, option + " needs a file"};
    *file->second = value;
  }
  if (commandLine.script.empty()) return {std::nullopt, "--script is missing"};
  if (commandLine.certificate.empty() != commandLine.key.empty()) {
    return {std::nullopt, "--cert and --key go together"};
  }
  return {commandLine, ""};
}

}  // namespace services
