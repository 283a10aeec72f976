// The per-game instance settings, from "res/data/event" beside the executable.
#pragma once

#include <string>

namespace GAMELAUNCHER {

struct InstanceSettings {
  // The game's instance id: the whole file text, or its JSON object's string "sguid".
  std::wstring sguid;
  // Launchers allowed at once when several are: "appnum" (1 to 5), or 100 when "appmax" is above 0.
  int limit = 0;
  bool severalAllowed = false;
};

// At most 511 bytes of the file are read, in text mode. A missing or empty file allows one
// launcher with an empty sguid; "appnum" and "appmax" count only as whole numbers in the int32
// range.
InstanceSettings ReadInstanceSettings(const std::wstring& exeDir);

}  // namespace GAMELAUNCHER
