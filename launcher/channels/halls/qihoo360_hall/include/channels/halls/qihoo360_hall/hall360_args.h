// The command line the 360 game hall starts the launcher with: key:value entries after the program
// path (the value may hold further colons), of which auth_key, uid and extraInfo are needed and
// must not be empty.
#pragma once

#include <string>

#include "channels/shared/args/channel_args.h"

namespace GAMELAUNCHER {

struct Hall360Args {
  std::wstring authKey;
  std::wstring uid;
  std::wstring extraInfo;
};

// Too few: fewer than three entries after the program path; a bad value: a needed key without a
// value (an entry without a colon has none), the values then kept as given.
ChannelArgsResult<Hall360Args> ParseHall360Args(const std::wstring& commandLine);

// The line's entries as split, with the values of auth_key and extraInfo replaced by ***: what the
// log may show of it.
std::wstring MaskedHall360CommandLine(const std::wstring& commandLine);

// *** for a value that is given, "" for an empty one: the log tells which is missing, not what
// the secret is.
std::wstring MaskedHall360Value(const std::wstring& value);

}  // namespace GAMELAUNCHER
