/*
 * Prints a ReportedEvent's fields for gtest messages, sets up RecordingRun's configuration, and
 * reads one unzip record key from hardConfig.ini in the work folder, where the install steps write
 * it.
 */
#include "install/recording_run.h"

#include <ostream>

#include "support/text/text_conversion.h"
#include "update/install/unzip_record.h"

namespace update_test {

std::ostream& operator<<(std::ostream& out, const ReportedEvent& event) {
  return out << event.eventId << " " << event.label << " " << event.number << " " << event.text << " " << event.extra;
}

RecordingRun::RecordingRun(const std::string& workDir, const std::string& gameFolder)
    : settingsPath(GAMELAUNCHER::Utf8ToWide(workDir + "hardConfig.ini")) {
  config->sguid = "abc";
  config->gameFolder.Set(gameFolder);
}

std::string RecordingRun::Record(const wchar_t* key) const {
  return GAMELAUNCHER::WideToUtf8(GAMELAUNCHER::ReadUnzipInfo(settingsPath, key));
}

}  // namespace update_test
