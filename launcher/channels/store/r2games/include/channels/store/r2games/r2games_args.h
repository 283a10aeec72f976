// The command line the R2Games desktop client starts the launcher with: port_id, action_id and
// language as key=value entries after the program path, all three needed (an empty value counts
// as given).
#pragma once

#include <string>

namespace GAMELAUNCHER {

struct R2GamesArgs {
  std::wstring port;
  std::wstring actionId;
  std::wstring language;
};

enum class R2GamesArgsFault {
  kNone,
  kTooFew,   // fewer than two entries after the program path
  kMissing,  // one of the three keys absent
};

struct R2GamesArgsResult {
  R2GamesArgsFault fault = R2GamesArgsFault::kNone;
  int count = 0;  // the entries the line split into, the program path included
  R2GamesArgs args;
};

// Splits the line by the Windows rules; a later entry of the same key wins.
R2GamesArgsResult ParseR2GamesArgs(const std::wstring& commandLine);

// The game's language for the hall's: "cn" is "zh_CN", "tc" "zh_TW", a few codes as they are,
// anything else "en".
std::string R2HallLanguage(const std::wstring& hallLanguage);

}  // namespace GAMELAUNCHER
