// What the launcher hands its crash capture: seven texts, in this order.
#pragma once

#include <string>

namespace GAMELAUNCHER {

struct CrashReportParams {
  std::wstring logFilePath;    // the launcher's log file of this run
  std::wstring dumpUrl;        // where dumps are uploaded
  std::wstring baseLogRecord;  // the JSON of the "start init" client-event record
  std::wstring collectUrl;
  std::wstring microUpUrl;
  std::wstring otherData;   // "|" branch id "|"
  std::wstring instanceId;  // the installation's instance id
};

}  // namespace GAMELAUNCHER
