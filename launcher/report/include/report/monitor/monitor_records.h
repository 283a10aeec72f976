// The warning monitor's two records: its configuration, and the description of one failure that
// the launcher's failure paths fill.
#pragma once

#include <string>

#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

struct MonitorConfig {
  std::string osDescription;
  std::string launcherVersion;
  std::string gameVersion;
  std::string deviceId;
  std::string appId;
  std::string confId;
  std::string schemeId;
};

// The application id is the brand SDK's when the configuration names one, else the channel's.
MonitorConfig MakeMonitorConfig(const GameConfig& config);

struct MonitorWarnInfo {
  std::string account;
  std::string opId;
  std::string gameId;
  std::string gameName;
  std::string spare;
  std::string source;    // "dv_sdk" (a channel's login), "vtv_sdk" (the update flow)
  std::string category;  // "login", "download"
  std::string kind;
  std::string side;   // "server", "client"
  std::string party;  // "developer", "user"
  std::string detail;
  std::string code;
  std::string number;
  std::string message;
  std::string displayText;  // "[" sguid "] " and the caller's text
  std::string reserved;
};

}  // namespace GAMELAUNCHER
