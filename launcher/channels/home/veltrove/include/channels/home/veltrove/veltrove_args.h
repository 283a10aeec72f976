// The command line the Veltrove hall starts the launcher with: key=value entries after the
// program path, all six keys needed (an empty value counts as given).
#pragma once

#include <string>

namespace GAMELAUNCHER {

struct VeltroveArgs {
  std::wstring account;
  std::wstring gameId;
  std::wstring serverId;
  std::wstring opId;
  std::wstring languageType;
  std::wstring port;
};

enum class VeltroveArgsFault {
  kNone,
  kTooFew,   // fewer than three entries after the program path
  kMissing,  // one of the six keys absent
};

struct VeltroveArgsResult {
  VeltroveArgsFault fault = VeltroveArgsFault::kNone;
  int count = 0;  // the entries the line split into, the program path included
  VeltroveArgs args;
};

// Splits the line by the Windows rules; a later entry of the same key wins, an entry without "="
// is a key with an empty value.
VeltroveArgsResult ParseVeltroveArgs(const std::wstring& commandLine);

}  // namespace GAMELAUNCHER
