/*
 * Reads the 2144 hall's command line into a map of key to value. It also builds a copy of the line
 * for the log, with the token and extension values hidden. ReadHall2144Args itself logs only that
 * masked copy.
 */
#include "channels/halls/hall2144/hall2144_args.h"

#include <utility>
#include <vector>

#include "support/log/launcher_log.h"
#include "support/text/command_line_switches.h"

namespace GAMELAUNCHER {
namespace {

// The keys whose values MaskedHall2144CommandLine hides.
bool IsSecretKey(const std::wstring& key) { return key == L"--token" || key == L"--fcext"; }

}  // namespace

std::wstring Hall2144Args::ValueOf(const wchar_t* key) const {
  const auto found = values.find(key);
  // A missing key gives an empty string, the same as a key given with an empty value.
  return found == values.end() ? std::wstring() : found->second;
}

bool ReadHall2144Args(const std::wstring& commandLine, int* errorCode, Hall2144Args& args) {
  WriteLog(L"[2144game lobby channel] handle args:%s ", MaskedHall2144CommandLine(commandLine).c_str());
  const std::vector<std::wstring> entries = SplitCommandLine(commandLine);
  args.count = static_cast<int>(entries.size());
  if (entries.empty()) {
    WriteLog(L"[2144game lobby channel] args(%d) ", args.count);
    *errorCode = 103;
    return false;
  }
  // Entry 0 never enters the map. For a repeated key the last entry wins, e.g. "--source=a
  // --source=b" keeps "b".
  for (size_t i = 1; i < entries.size(); ++i) {
    auto [key, value] = SplitEntry(entries[i], L'=');
    args.values[key] = std::move(value);
  }
  return true;
}

std::wstring MaskedHall2144CommandLine(const std::wstring& commandLine) {
  std::wstring shown;
  for (const std::wstring& entry : SplitCommandLine(commandLine)) {
    if (!shown.empty()) shown += L' ';
    const auto [key, value] = SplitEntry(entry, L'=');
    // Example: "g.exe --token=abc --source=2" is logged as "g.exe --token=*** --source=2". A bare
    // "--token" or "--token=" shows unchanged. Entries are rejoined with single spaces.
    shown += IsSecretKey(key) && !value.empty() ? key + L"=***" : entry;
  }
  return shown;
}

}  // namespace GAMELAUNCHER
