// The command line the DMM game player starts the launcher with: "/viewer_id=..." and
// "/onetime_token=..." after the program path, the slash part of each name (an empty value counts
// as given).
#pragma once

#include <string>

namespace GAMELAUNCHER {

struct DmmArgs {
  std::wstring viewerId;
  std::wstring onetimeToken;
};

enum class DmmArgsFault {
  kNone,
  kTooFew,   // fewer than two entries after the program path
  kMissing,  // one of the two names absent
};

struct DmmArgsResult {
  DmmArgsFault fault = DmmArgsFault::kNone;
  int count = 0;  // the entries the line split into, the program path included
  DmmArgs args;
};

// Splits the line by the Windows rules; a later entry of the same name wins.
DmmArgsResult ParseDmmArgs(const std::wstring& commandLine);

// The line's entries as split, with the one-time token replaced by ***: what the log may show.
std::wstring MaskedDmmCommandLine(const std::wstring& commandLine);

}  // namespace GAMELAUNCHER
