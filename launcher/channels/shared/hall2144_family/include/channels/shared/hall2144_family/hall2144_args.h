// The command line the 2144 family's halls start the launcher with: "key=value" entries after the
// program path ("--winid=", "--token=", "--source=", "--serverid=", "--fcext="), split by the
// Windows rules, each cut at its first "=", a later entry of the same key winning. The token and
// the extension value are the player's: the log shows them masked.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace GAMELAUNCHER {

struct Hall2144Args {
  int count = 0;  // the entries the line split into, the program path included
  // The entries after the program path; an entry without "=" is a key with an empty value.
  std::map<std::wstring, std::wstring> values;
  // The same entries as written, in order.
  std::vector<std::wstring> entries;

  // The value of the key; empty when the line did not have it.
  std::wstring ValueOf(const wchar_t* key) const;
  // The rest of the last entry that starts with the prefix (compared exactly); empty when none
  // does. Entries that only share the key without it (a bare "--token") do not count.
  std::wstring ValueAfterPrefix(const std::wstring& prefix) const;
};

// Logs the line (masked) with the family's tag, then splits it; a line that yields no entry at
// all sets the error code 103 and gives false.
bool ReadHall2144Args(const std::wstring& commandLine, int* errorCode, Hall2144Args& args);

// The line as MaskCommandLineSecrets shows it, "--token" and "--fcext" among its secrets.
std::wstring MaskedHall2144CommandLine(const std::wstring& commandLine);

}  // namespace GAMELAUNCHER
