// The command line the Dravon PC hall starts the launcher with: key=value entries after the
// program path, "port" needed, "gamealttag" (0-99) optional.
#pragma once

#include <string>

namespace GAMELAUNCHER {

struct DravonPcArgs {
  bool enoughEntries = false;  // at least one entry after the program path
  std::wstring port;           // "" when missing or empty
  int gameAltIndex = 0;        // 0 unless "gamealttag" is a decimal number of 0-99
};

// Splits the line by the Windows rules; a later entry of the same key wins.
DravonPcArgs ParseDravonPcArgs(const std::wstring& commandLine);

}  // namespace GAMELAUNCHER
