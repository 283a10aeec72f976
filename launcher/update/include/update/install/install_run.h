// What the install steps need of the update run that calls them: the update handler implements
// it. All calls come from the run's worker thread, inside the install step.
#pragma once

#include <cstdint>
#include <string>

#include "core/base/config/game_config.h"
#include "report/monitor/monitor_records.h"

namespace GAMELAUNCHER {

class InstallRun {
 public:
  virtual ~InstallRun() = default;

  virtual GameConfig& Config() = 0;
  // hardConfig.ini in the work folder: it holds the unzip resume record [UnZipDataInfo].
  virtual std::wstring SettingsPath() const = 0;
  // The run's status (index into the status texts), sent only when it changes.
  virtual void SetStatus(uint16_t status) = 0;
  // SetProgress / SetText of the run's progress handler; nothing when it has none.
  virtual void ShowProgress(int32_t percent) = 0;
  virtual void ShowText(const std::wstring& text) = 0;
  // Stops and drops the run's progress handler: a failed install ends the run.
  virtual void StopProgress() = 0;
  // A client event (empty log type: the reporter's default).
  virtual void Report(const std::string& eventId, const std::string& label, int number, const std::string& text,
                      const std::string& extra) = 0;
  virtual void Warn(const MonitorWarnInfo& warning) = 0;
};

}  // namespace GAMELAUNCHER
