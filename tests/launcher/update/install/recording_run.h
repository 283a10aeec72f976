// An InstallRun that keeps what the install steps told it, over a configuration whose game folder
// and work folder lie in a temporary world.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/base/config/game_config.h"
#include "report/monitor/monitor_records.h"
#include "update/install/install_run.h"

namespace update_test {

struct ReportedEvent {
  std::string eventId;
  std::string label;
  int number = 0;
  std::string text;
  std::string extra;
  bool operator==(const ReportedEvent& other) const {
    return eventId == other.eventId && label == other.label && number == other.number && text == other.text &&
           extra == other.extra;
  }
};

std::ostream& operator<<(std::ostream& out, const ReportedEvent& event);

class RecordingRun : public GAMELAUNCHER::InstallRun {
 public:
  // workDir and gameFolder end with a separator.
  RecordingRun(const std::string& workDir, const std::string& gameFolder);

  GAMELAUNCHER::GameConfig& Config() override { return *config; }
  std::wstring SettingsPath() const override { return settingsPath; }
  void SetStatus(uint16_t status) override { statuses.push_back(status); }
  void ShowProgress(int32_t percent) override { percents.push_back(percent); }
  void ShowText(const std::wstring& text) override { texts.push_back(text); }
  void StopProgress() override { ++progressStops; }
  void Report(const std::string& eventId, const std::string& label, int number, const std::string& text,
              const std::string& extra) override {
    reports.push_back({eventId, label, number, text, extra});
  }
  void Warn(const GAMELAUNCHER::MonitorWarnInfo& warning) override { warnings.push_back(warning); }

  // One key of the unzip record.
  std::string Record(const wchar_t* key) const;

  std::shared_ptr<GAMELAUNCHER::GameConfig> config = std::make_shared<GAMELAUNCHER::GameConfig>();
  std::wstring settingsPath;
  std::vector<uint16_t> statuses;
  std::vector<int32_t> percents;
  std::vector<std::wstring> texts;
  int progressStops = 0;
  std::vector<ReportedEvent> reports;
  std::vector<GAMELAUNCHER::MonitorWarnInfo> warnings;
};

}  // namespace update_test
