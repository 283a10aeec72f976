/*
 * Turns a client event, the game configuration and a time and address stamp into one JSON record
 * for the collection service. CollectRecordFields fills a name-to-text map, with empty texts for
 * configuration fields when no configuration is given. BuildExtraLine lays the map out as a
 * prefixed, pipe-separated line in the fixed column order. WriteClientEventRecord wraps that line
 * in a compact JSON object with the event's id, log type and time. Columns missing from the map
 * come out empty but still take their pipe.
 */
#include "report/events/client_event_record.h"

#include <json/value.h>

#include <cstdio>

#include "core/base/json/json_text.h"
#include "support/text/url_escape.h"

namespace GAMELAUNCHER {
namespace {

// The collection service's column layout; it never changes, misspellings included.
constexpr const char* kColumns[] = {
    "log_type",
    "gameid",
    "createtime_local",
    "timestamp",
    "time_zone",
    "device_id",
    "device_name",
    "jailbreak",
    "net_type",
    "net_operator",
    "os",
    "package_name",
    "version",
    "model",
    "factory",
    "phone_number",
    "resolution",
    "is_notify",
    "total_mem_size",
    "availabel_mem_size",
    "total_disk_size",
    "availabel_disk_size",
    "battery_remain",
    "is_vpn",
    "client_ip",
    "country",
    "language",
    "channel_id",
    "game_ver",
    "bundle_id",
    "op_id",
    "opgame_id",
    "server_id",
    "server_type",
    "account",
    "account_regtime",
    "account_first_ingame_time",
    "role_id",
    "role_name",
    "role_level",
    "vip_level",
    "role_regtime",
    "role_power",
    "role_unionid",
    "role_paid",
    "role_type",
    "ad_user",
    "event_id",
    "loading_step",
    "is_key_loading_step",
    "extra_1",
    "extra_2",
    "extra_3",
    "extra_4",
    "extra_5",
    "extra_6",
    "extra_7",
    "extra_8",
    "extra_9",
    "extra_10",
    "dravo_id",
    "dv_ad_id",
};
// An added or dropped column shifts every later position in the line, so the count is checked at
// compile time.
static_assert(sizeof(kColumns) / sizeof(kColumns[0]) == 62, "the field line has 62 columns");

// An empty log type falls back to kDefaultLogType, both in the log_type column and in the JSON
// event_label.
std::string LogTypeOf(const ClientEvent& event) { return event.logType.empty() ? kDefaultLogType : event.logType; }

// Converts bytes to megabytes with two decimals; 3145728 bytes gives "3.00".
std::string MegabytesText(int64_t bytes) {
  char text[64] = {};
  std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(bytes) / 1048576.0);
  return text;
}

// A name that is absent gives an empty text, so an unset column still appears as an empty slot
// between pipes.
std::string FieldOf(const RecordFields& fields, const char* name) {
  const auto found = fields.find(name);
  return found == fields.end() ? std::string() : found->second;
}

}  // namespace

// Only some columns are set here; the rest of kColumns, such as time_zone or model, stay absent
// and print empty. Some values are URL-encoded and others are stored as given.
RecordFields CollectRecordFields(const ClientEvent& event, const GameConfig* config, const RecordStamp& stamp) {
  RecordFields fields;
  fields["log_type"] = LogTypeOf(event);
  fields["gameid"] = config ? config->gameId : "";
  fields["createtime_local"] = stamp.localTime;
  fields["timestamp"] = stamp.unixSeconds;
  fields["device_id"] = config ? UrlEncode(config->deviceId) : "";
  fields["os"] = config ? UrlEncode(config->os) : "";
  fields["language"] = config ? config->language : "";
  fields["version"] = config ? UrlEncode(config->sdkVersion) : "";
  fields["event_id"] = event.eventId;
  fields["resolution"] = config ? config->screenResolution : "";
  fields["client_ip"] = stamp.clientIp;
  fields["channel_id"] = config ? config->channelId.Get() : "";
  fields["game_ver"] = config ? UrlEncode(config->gameVersion.Get()) : "";
  fields["bundle_id"] = config ? config->packageId : "";
  fields["op_id"] = config ? config->opId : "";
  fields["opgame_id"] = config ? config->opGameId : "";
  fields["account"] = config ? config->userId.Get() : "";
  fields["extra_1"] = event.label;
  fields["extra_2"] = std::to_string(event.number);
  fields["extra_3"] = UrlEncode(event.result);
  // totalBytes is atomic and is read once with load.
  fields["extra_4"] = config ? MegabytesText(config->totalBytes.load()) : "";
  fields["extra_5"] = config ? config->updateSeconds.Get() : "";
  fields["extra_6"] = event.sixth;
  fields["extra_7"] = "";
  return fields;
}

std::string BuildExtraLine(const RecordFields& fields) {
  // Example: game id 42 opens the line with "plat_42_clientreport" and a tab. Every column is
  // followed by '|', so the line ends with a pipe.
  std::string line = "plat_" + FieldOf(fields, "gameid") + "_clientreport\t";
  for (const char* column : kColumns) {
    line += FieldOf(fields, column);
    line += '|';
  }
  return line;
}

std::string WriteClientEventRecord(const ClientEvent& event, const RecordStamp& stamp, const RecordFields& fields) {
  Json::Value record(Json::objectValue);
  record["tag"] = "NovaKit_ClientReport";
  record["event_id"] = event.eventId;
  // event_label carries the URL-encoded log type, not the label; the label goes to extra_1.
  record["event_label"] = UrlEncode(LogTypeOf(event));
  // Holds the same seconds text as the timestamp column, stored as a JSON string.
  record["create_time"] = stamp.unixSeconds;
  record["description"] = "";
  record["stack"] = "";
  record["extra"] = BuildExtraLine(fields);
  return WriteCompactJson(record);
}

}  // namespace GAMELAUNCHER
