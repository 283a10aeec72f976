/*
 * Copies the fields a monitor needs out of the game configuration. The brand SDK app id is used
 * when it is set, with the operator app id as the fallback.
 */
#include "report/monitor/monitor_records.h"

namespace GAMELAUNCHER {

MonitorConfig MakeMonitorConfig(const GameConfig& config) {
  MonitorConfig monitor;
  monitor.osDescription = config.os;
  monitor.launcherVersion = config.sdkVersion;
  monitor.gameVersion = config.gameVersion.Get();
  monitor.deviceId = config.deviceId;
  monitor.appId = config.brandSdkAppId.empty() ? config.opAppId : config.brandSdkAppId;
  monitor.confId = config.confId;
  monitor.schemeId = config.schemeId;
  return monitor;
}

}  // namespace GAMELAUNCHER
