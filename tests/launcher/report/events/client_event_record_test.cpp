/*
 * Checks the text that one client event becomes, by reading it back against the collection
 * service's column layout. It covers which fields come from the event, from the GameConfig or from
 * the stamp, and which of them are percent-encoded. CollectRecordFields gathers the fields and
 * WriteClientEventRecord writes them. Each case pairs an event with the columns expected in the
 * bar-separated line and the JSON members expected around it. Every case also checks the line's
 * overall shape.
 */
#include "report/events/client_event_record.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "events/record_columns.h"

namespace GAMELAUNCHER {
namespace {

using report_test::ReadClientEventRecord;

// Values contain spaces, slashes and dots, so encoded and raw columns differ; for example, dev
// id/1 must come out as dev%20id%2F1.
std::shared_ptr<GameConfig> FilledConfig() {
  auto config = std::make_shared<GameConfig>();
  config->gameId = "408";
  config->deviceId = "dev id/1";
  config->os = "Windows 10_64";
  config->language = "zh_CN";
  config->sdkVersion = "1.2.5.1003";
  config->screenResolution = "1920*1080";
  config->channelId.Set("ch 1");
  config->gameVersion.Set("2.0 beta");
  config->packageId = "pkg";
  config->opId = "3501";
  config->opGameId = "77";
  config->userId.Set("user 9");
  // 1572864 bytes is 1.5 * 1048576, which the cases expect in extra_4 as 1.50.
  config->totalBytes = 1572864;
  config->updateSeconds.Set("42");
  return config;
}

const RecordStamp kRecordStamp{"1700000000", "2023-11-14 22:13:20", "10.0.0.5"};

TEST(ClientEventRecord, FieldsAreEncodedOnlyWhereTheCollectionServiceDecodesThem) {
  struct Case {
    const char* name;
    ClientEvent event;
    bool withConfig;
    std::map<std::string, std::string> columns;
    std::map<std::string, std::string> members;
  };
  const ClientEvent plain{"80020", "start game", 0, "", "", ""};
  const Case cases[] = {
      {"an empty log type is the default one",
       plain,
       true,
       {{"log_type", "pc_clientreport"}},
       {{"event_label", "pc_clientreport"}}},
      {"a log type of the caller is raw in its column and encoded as the label",
       {"80020", "start game", 0, "", "pc log", ""},
       true,
       {{"log_type", "pc log"}},
       {{"event_label", "pc%20log"}}},
      {"a negative number keeps its sign", {"80020", "x", -5, "", "", ""}, true, {{"extra_2", "-5"}}, {}},
      {"the result is encoded, the label is not",
       {"80022", "start game", 100, "start failed", "", ""},
       true,
       {{"extra_1", "start game"}, {"extra_3", "start%20failed"}},
       {}},
      {"device id, os, version and game version are encoded",
       plain,
       true,
       {{"device_id", "dev%20id%2F1"},
        {"os", "Windows%2010_64"},
        {"version", "1.2.5.1003"},
        {"game_ver", "2.0%20beta"}},
       {}},
      {"channel, account and the other configuration fields are raw",
       plain,
       true,
       {{"gameid", "408"},
        {"language", "zh_CN"},
        {"resolution", "1920*1080"},
        {"channel_id", "ch 1"},
        {"bundle_id", "pkg"},
        {"op_id", "3501"},
        {"opgame_id", "77"},
        {"account", "user 9"}},
       {}},
      {"the download size in megabytes, the update's seconds and the sixth text",
       {"80011", "start download increment game data", 0, "", "", "1.0.7"},
       true,
       {{"extra_4", "1.50"}, {"extra_5", "42"}, {"extra_6", "1.0.7"}, {"extra_7", ""}},
       {}},
      {"the stamp",
       plain,
       true,
       {{"createtime_local", "2023-11-14 22:13:20"}, {"timestamp", "1700000000"}, {"client_ip", "10.0.0.5"}},
       {{"create_time", "1700000000"}}},
      {"columns the launcher never fills stay empty",
       plain,
       true,
       {{"time_zone", ""}, {"availabel_mem_size", ""}, {"extra_8", ""}, {"extra_10", ""}, {"dv_ad_id", ""}},
       {}},
      {"without a configuration its fields are empty, the caller's and the stamp's are not",
       {"80002", "start program", 200, "build failed", "", ""},
       false,
       {{"gameid", ""},
        {"device_id", ""},
        {"account", ""},
        {"extra_4", ""},
        {"extra_5", ""},
        {"extra_1", "start program"},
        {"extra_2", "200"},
        {"extra_3", "build%20failed"},
        {"client_ip", "10.0.0.5"}},
       {{"event_id", "80002"}, {"tag", "NovaKit_ClientReport"}, {"description", ""}, {"stack", ""}}},
  };
  const auto config = FilledConfig();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A null configuration is the case where only the caller's fields and the stamp's fields are
    // filled.
    const GameConfig* source = c.withConfig ? config.get() : nullptr;
    const std::string text =
        WriteClientEventRecord(c.event, kRecordStamp, CollectRecordFields(c.event, source, kRecordStamp));
    const auto record = ReadClientEventRecord(text);
    // 62 is the length of the layout, so a missing or extra bar shows up here.
    EXPECT_EQ(record.columnCount, 62);
    EXPECT_TRUE(record.lineEndsWithBar);
    // The prefix carries the game id; without a configuration the id is empty, which leaves two
    // underscores side by side.
    EXPECT_EQ(record.linePrefix, c.withConfig ? "plat_408_clientreport\t" : "plat__clientreport\t");
    EXPECT_EQ(record.columns.at("event_id"), c.event.eventId);
    for (const auto& [column, expected] : c.columns) EXPECT_EQ(record.columns.at(column), expected) << column;
    for (const auto& [member, expected] : c.members) EXPECT_EQ(record.json[member].asString(), expected) << member;
    // Seven members, as in the byte-for-byte record in report_mgr_test: create_time, description,
    // event_id, event_label, extra, stack and tag.
    EXPECT_EQ(record.json.size(), 7u);
    ASSERT_FALSE(text.empty());
    // Each record ends with a line feed, which the posted array keeps inside its brackets.
    EXPECT_EQ(text.back(), '\n');
  }
}

}  // namespace
}  // namespace GAMELAUNCHER
