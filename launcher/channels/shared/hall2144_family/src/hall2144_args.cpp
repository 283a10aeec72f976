/*
 * Splits the 2144 hall's command line into keyed values and raw entries, registers the token and
 * fcext values for masking before the line is logged, and fails with code 103 when the line splits
 * into nothing.
 */
#include "channels/shared/hall2144_family/hall2144_args.h"

#include <vector>

#include "support/log/argument_mask.h"
#include "support/log/launcher_log.h"
#include "support/log/log_secrets.h"
#include "support/text/command_line_switches.h"

namespace GAMELAUNCHER {

std::wstring Hall2144Args::ValueOf(const wchar_t* key) const {
  const auto found = values.find(key);
  return found == values.end() ? std::wstring() : found->second;
}

std::wstring Hall2144Args::ValueAfterPrefix(const std::wstring& prefix) const {
  // Searches from the end so that the last entry with the prefix wins; entries omit the first
  // split element.
  for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
    if (entry->compare(0, prefix.size(), prefix) == 0) return entry->substr(prefix.size());
  }
  return std::wstring();
}

bool ReadHall2144Args(const std::wstring& commandLine, int* errorCode, Hall2144Args& args) {
  const std::vector<std::wstring> entries = SplitCommandLine(commandLine);
  // The count includes the first split element, so a count above 1 means at least one argument
  // follows it.
  args.count = static_cast<int>(entries.size());
  if (!entries.empty()) {
    args.values = EntryValues(entries, L'=');
    args.entries.assign(entries.begin() + 1, entries.end());
  }
  // Known by value before the line is logged.
  MaskInLog(args.ValueOf(L"--token"));
  MaskInLog(args.ValueOf(L"--fcext"));
  // The token is also taken from the last raw "--token=" entry, so it stays masked however the
  // keyed values were built.
  MaskInLog(args.ValueAfterPrefix(L"--token="));
  WriteLog(L"[2144game lobby channel] handle args:%s ", MaskedHall2144CommandLine(commandLine).c_str());
  if (entries.empty()) {
    WriteLog(L"[2144game lobby channel] args(%d) ", args.count);
    *errorCode = 103;
    return false;
  }
  return true;
}

std::wstring MaskedHall2144CommandLine(const std::wstring& commandLine) {
  return MaskCommandLineSecrets(commandLine, {L"--token", L"--fcext"});
}

}  // namespace GAMELAUNCHER
