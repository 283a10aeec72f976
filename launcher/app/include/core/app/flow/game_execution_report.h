// The report of a game run that ended normally: the newest file of the game's log folder is zipped,
// uploaded to the address the dump service gives, and the upload is recorded with the collection
// service (82003 before, 82004 with the archive's address after) and with the log service
// (micro_up_url, a multipart log record).
//
// Threads: Run blocks its caller (the UI thread) for its requests; each is bounded: the address
// query by limits.addressTimeoutSeconds, the posts by the reporter's and the HTTP client's post
// bounds.
#pragma once

#include <string>

#include "core/base/config/game_config.h"
#include "report/events/report_mgr.h"

namespace GAMELAUNCHER {

struct GameExecutionReportLimits {
  // The dump-address query: seconds to connect, and two more for the whole request.
  int addressTimeoutSeconds = 10;
};

struct GameExecutionReportPlaces {
  std::wstring exeDir;          // with its trailing separator; "": GetExeDir()
  std::wstring appDataBaseDir;  // "": GetAppDataBaseDir()
};

class GameExecutionReport {
 public:
  GameExecutionReport(ReportMgr& reports, GameExecutionReportPlaces places = GameExecutionReportPlaces(),
                      GameExecutionReportLimits limits = GameExecutionReportLimits());

  // Nothing when the configuration names no log folder; ends quietly when the folder holds no file
  // or the upload fails.
  void Run(const GameConfig& config);

 private:
  // The dump service's "data"."upload_url"; "" when the query fails or the reply has none.
  std::string QueryUploadUrl(const std::string& dumpUrl) const;
  void PostLogRecord(const GameConfig& config, const std::string& logUrl) const;

  ReportMgr& reports_;
  const GameExecutionReportPlaces places_;
  const GameExecutionReportLimits limits_;
};

}  // namespace GAMELAUNCHER
