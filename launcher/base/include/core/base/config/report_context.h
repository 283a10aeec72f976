// The texts that every client-event record and the hardware report carry, filled by the game
// configuration's load and read by the report threads.
#pragma once

#include <string>

#include "core/base/config/guarded.h"

namespace GAMELAUNCHER {

struct ReportContext {
  std::string deviceId;
  std::string spare;  // always empty
  std::string gameId;
  std::string opId;
  std::string collectUrl;
  std::string launcherVersion;
};

using ReportContextTexts = Guarded<ReportContext>;

}  // namespace GAMELAUNCHER
