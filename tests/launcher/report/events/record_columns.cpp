/*
 * Turns a posted client-event record back into named columns for tests. The string overload parses
 * one JSON object and hands it to the Json::Value overload. That overload takes the extra member
 * as the field line. The part up to its first tab is the prefix, and the rest is split at bars and
 * named by position from kLayout. Counting and naming are kept apart, so a test can see a wrong
 * number of columns even after the names run out.
 */
#include "events/record_columns.h"

#include <json/reader.h>

#include <memory>
#include <vector>

namespace report_test {
namespace {

// The collection service's layout, as its side reads it.
const std::vector<std::string> kLayout = {"log_type",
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
                                          "dv_ad_id"};

}  // namespace

ReadRecord ReadClientEventRecord(const Json::Value& record) {
  ReadRecord read;
  read.json = record;
  // A missing extra reads as empty, which holds no tab, so only the JSON is returned.
  const std::string line = record["extra"].asString();
  const auto tab = line.find('\t');
  if (tab == std::string::npos) return read;
  read.linePrefix = line.substr(0, tab + 1);
  // True only if the last column is closed by a bar; text after the final bar is never counted as
  // a column.
  read.lineEndsWithBar = !line.empty() && line.back() == '|';
  std::size_t begin = tab + 1;
  // Each bar closes the column that began after the previous one. For example, after the tab, a|b|
  // gives log_type a, gameid b and a count of 2, and ends with a bar. a||c leaves gameid empty and
  // does not count c.
  for (std::size_t bar = line.find('|', begin); bar != std::string::npos; bar = line.find('|', begin)) {
    // Columns past the 62 names are counted but not stored.
    if (read.columnCount < static_cast<int>(kLayout.size()))
      read.columns[kLayout[read.columnCount]] = line.substr(begin, bar - begin);
    ++read.columnCount;
    begin = bar + 1;
  }
  return read;
}

ReadRecord ReadClientEventRecord(const std::string& text) {
  Json::Value record;
  Json::CharReaderBuilder builder;
  std::string errors;
  std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
  // Errors are not checked here; a text that does not parse is caught by the tests' expectations
  // on columns and members.
  reader->parse(text.data(), text.data() + text.size(), &record, &errors);
  return ReadClientEventRecord(record);
}

}  // namespace report_test
