// A client-event record: one line of compact JSON (members in key order, a line feed at the end)
// whose "extra" member is the 62-column field line the collection service splits on "|".
#pragma once

#include <map>
#include <string>

#include "core/base/config/game_config.h"
#include "report/events/client_event.h"
#include "report/events/record_stamp.h"

namespace GAMELAUNCHER {

inline constexpr char kDefaultLogType[] = "pc_clientreport";

// Field name to text; names not in the column list are never written.
using RecordFields = std::map<std::string, std::string>;

// The 24 fields a record fills. Without a configuration its fields, extra_4 and extra_5 are "".
RecordFields CollectRecordFields(const ClientEvent& event, const GameConfig* config, const RecordStamp& stamp);

// "plat_", gameid, "_clientreport" and a tab, then each of the 62 columns' text and "|".
std::string BuildExtraLine(const RecordFields& fields);

// The record's text over the fields (usually CollectRecordFields', perhaps changed).
std::string WriteClientEventRecord(const ClientEvent& event, const RecordStamp& stamp, const RecordFields& fields);

}  // namespace GAMELAUNCHER
