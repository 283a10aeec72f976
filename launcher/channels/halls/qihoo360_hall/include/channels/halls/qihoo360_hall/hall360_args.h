// The command line the 360 game hall starts the launcher with: key:value entries after the program
// path (the value may hold further colons), of which auth_key, uid and extraInfo are needed and
// must not be empty.
#pragma once

#include <string>

namespace GAMELAUNCHER {

struct Hall360Args {
  std::wstring authKey;
  std::wstring uid;
  std::wstring extraInfo;
};

enum class Hall360ArgsFault {
  kNone,
  kTooFew,   // fewer than three entries after the program path
  kMissing,  // a needed key absent
  kEmpty,    // a needed key without a value (an entry without a colon has none)
};

struct Hall360ArgsResult {
  Hall360ArgsFault fault = Hall360ArgsFault::kNone;
  int count = 0;     // the entries the line split into, the program path included
  Hall360Args args;  // as given, also when a value is empty
};

// Splits the line by the Windows rules; a later entry of the same key wins.
Hall360ArgsResult ParseHall360Args(const std::wstring& commandLine);

// The line's entries as split, with the values of auth_key and extraInfo replaced by ***: what the
// log may show of it.
std::wstring MaskedHall360CommandLine(const std::wstring& commandLine);

// *** for a value that is given, "" for an empty one: the log tells which is missing, not what
// the secret is.
std::wstring MaskedHall360Value(const std::wstring& value);

}  // namespace GAMELAUNCHER
