/*
 * Parses qqlobby's command line as name-value pairs into Options, returning either the options or
 * one error text. Numbers must be plain digits within a range. When an option is repeated, its
 * last value wins.
 */
#include "command_line.h"

#include <cerrno>
#include <cstdlib>

namespace qqlobby {

const char* const kUsage =
    "usage: qqlobby --script FILE [--port N] [--log FILE] [--ready FILE] [--max-message BYTES]\n"
    "  --script       what the lobby does (JSON), read again whenever the file changes\n"
    "  --port         the port on 127.0.0.1 (default 0: any free port)\n"
    "  --log          the event log, one JSON line per event, appended\n"
    "  --ready        written (atomically) with the port once links are taken\n"
    "  --max-message  the largest message taken from a client, in bytes (default 1048576)\n";

namespace {

// A whole decimal number within [low, high].
std::optional<unsigned long long> Number(const std::string& text, unsigned long long low, unsigned long long high) {
  // The digit check comes first because strtoull itself takes a leading sign or spaces and turns
  // "-1" into a huge value.
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  // errno is cleared so that ERANGE from a value beyond unsigned long long, such as twenty nines,
  // is not confused with an older error.
  errno = 0;
  const unsigned long long value = std::strtoull(text.c_str(), nullptr, 10);
  if (errno != 0 || value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace

OptionsOrError ParseOptions(int argc, const char* const* argv) {
  Options options;
  // Options come in pairs, so i moves by two. A name without a value is caught before argv[i + 1]
  // is read.
  for (int i = 1; i < argc; i += 2) {
    const std::string name = argv[i];
    if (i + 1 >= argc) return {std::nullopt, name + " needs a value"};
    const std::string value = argv[i + 1];
    if (name == "--port") {
      const auto port = Number(value, 0, 65535);
      if (!port) return {std::nullopt, "--port takes 0 to 65535, not " + value};
      options.port = static_cast<int>(*port);
    } else if (name == "--max-message") {
      // The upper bound 1ULL << 30 is 1073741824, the figure in the message; 0 is refused.
      const auto bytes = Number(value, 1, 1ULL << 30);
      if (!bytes) return {std::nullopt, "--max-message takes 1 to 1073741824, not " + value};
      options.maxMessage = static_cast<std::size_t>(*bytes);
    } else if (name == "--script" || name == "--log" || name == "--ready") {
      if (value.empty()) return {std::nullopt, name + " needs a file"};
      (name == "--script" ? options.script : name == "--log" ? options.log : options.ready) = value;
    } else {
      return {std::nullopt, "unknown option " + name};
    }
  }
  // --script is the only required option; the others keep their defaults.
  if (options.script.empty()) return {std::nullopt, "--script is missing"};
  return {options, ""};
}

}  // namespace qqlobby
