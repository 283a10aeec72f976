/*
 * Turns the hall's command line into a port and an alternate-game index. The entries after the
 * program path are split at '=' into a map, so a repeated key keeps its last value.
 */
#include "channels/home/dravonpc/dravonpc_args.h"

#include <map>
#include <vector>

#include "support/text/command_line_switches.h"

namespace GAMELAUNCHER {
namespace {

// A decimal number of 0-99; -1 for anything else.
int AltIndex(const std::wstring& text) {
  // Example: "7" and "07" give 7, while "100", "-1" and "" give -1.
  if (text.empty() || text.size() > 2) return -1;
  int value = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return -1;
    value = value * 10 + (c - L'0');
  }
  return value;
}

}  // namespace

DravonPcArgs ParseDravonPcArgs(const std::wstring& commandLine) {
  DravonPcArgs args;
  const std::vector<std::wstring> entries = SplitCommandLine(commandLine);
  args.enoughEntries = entries.size() >= 2;
  std::map<std::wstring, std::wstring> values;
  for (std::size_t i = 1; i < entries.size(); ++i) {
    auto [key, value] = SplitEntry(entries[i], L'=');
    values[key] = value;
  }
  // operator[] makes a missing key read as empty.
  args.port = values[L"port"];
  const int alt = AltIndex(values[L"gamealttag"]);
  if (alt >= 0) args.gameAltIndex = alt;
  return args;
}

}  // namespace GAMELAUNCHER
