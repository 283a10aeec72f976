#include "program_start_reports.h"

#include "context/record_columns.h"
#include "core/base/json/json_text.h"

namespace GAMELAUNCHER {

std::vector<std::string> ProgramStartReports(const kit::ServicesProcess& services) {
  std::vector<std::string> reports;
  for (const kit::ServicesRequest& request : services.requests()) {
    Json::Value batch;
    // Requests to other paths, bodies that do not parse and bodies that are not arrays are
    // skipped, not failed.
    if (request.path != "/collect" || !ParseJsonText(request.body, batch) || !batch.isArray()) continue;
    for (const Json::Value& record : batch) {
      if (record.get("event_id", "").asString() != "80002") continue;
      const std::string extra = record.get("extra", "").asString();
      // Joins three fields of the record's extra text, as in "start program|200|build failed".
      reports.push_back(RecordFieldText(extra, "extra_1") + "|" + RecordFieldText(extra, "extra_2") + "|" +
                        RecordFieldText(extra, "extra_3"));
    }
  }
  return reports;
}

}  // namespace GAMELAUNCHER
