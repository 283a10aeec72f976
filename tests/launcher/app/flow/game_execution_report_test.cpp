// The report of a game run that ended normally, against a real services process playing the dump,
// upload, log and collection services: what is uploaded, what is recorded, and where it stops.
#include "core/app/flow/game_execution_report.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <thread>

#include "context/record_columns.h"
#include "kit/services_process.h"
#include "kit/temp_world.h"
#include "kit/wait.h"
#include "support/text/text_conversion.h"
#include "support/zip/unzip_to_directory.h"

namespace GAMELAUNCHER {
namespace {

using JsonDoc = nlohmann::json;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The address the upload reply hands back; it should reach both event 82004 and the log record's
// log_url field.
constexpr char kLogUrl[] = "https://logs.example/run7.zip";

// One part of a multipart body.
struct FormPart {
  std::string name;
  std::string fileName;  // empty for a text field
  std::string content;
};

// Text between the first before and the next after following it; "" when before is missing, and
// the rest of the text when after is missing.
std::string Between(const std::string& text, const std::string& before, const std::string& after) {
  const std::size_t start = text.find(before);
  if (start == std::string::npos) return "";
  const std::size_t from = start + before.size();
  return text.substr(from, text.find(after, from) - from);
}

// Splits a multipart body at "--" plus what follows boundary= in Content-Type: each part's headers
// run from the CRLF after a delimiter to the blank line, its content to the CRLF before the next
// delimiter, and the closing delimiter yields no part because no blank line follows it.
std::vector<FormPart> FormParts(const kit::ServicesRequest& request) {
  const std::string boundary =
      "--" + request.header("Content-Type")
                 .substr(request.header("Content-Type").find("boundary=") + std::string("boundary=").size());
  std::vector<FormPart> parts;
  std::size_t at = request.body.find(boundary);
  while (at != std::string::npos) {
    // Skips the delimiter and its CRLF: for "--B\r\nH\r\n\r\nv\r\n--B--" with at 0, headersStart
    // is 0+3+2=5, where H begins.
    const std::size_t headersStart = at + boundary.size() + 2;
    const std::size_t headersEnd = request.body.find("\r\n\r\n", headersStart);
    const std::size_t next = request.body.find("\r\n" + boundary, headersStart);
    if (headersEnd == std::string::npos || next == std::string::npos) break;
    const std::string headers = request.body.substr(headersStart, headersEnd - headersStart);
    parts.push_back({Between(headers, "name=\"", "\""), Between(headers, "filename=\"", "\""),
                     request.body.substr(headersEnd + 4, next - headersEnd - 4)});
    // Steps past the CRLF so at points at the next delimiter itself.
    at = next + 2;
  }
  return parts;
}

// Whether the dump route answers with an upload address or holds the request unanswered.
enum class DumpService { kAnswers, kStalls };

class ExecutionWorld {
 public:
  // uploadReply: the upload service's reply body.
  explicit ExecutionWorld(const std::string& uploadReply, DumpService dump = DumpService::kAnswers) {
    // Started with no routes so that its url() can be used in the script installed below.
    fs::create_directories(world.Path("services"));
    services = std::make_unique<kit::ServicesProcess>(world.Path("services"), R"({"routes":[]})");
    // The dump route's single reply: a stall, or code 0 with an upload_url pointing back at this
    // process's /upload route.
    const JsonDoc dumpReply =
        dump == DumpService::kStalls
            ? JsonDoc{{"action", "stall"}}
            : JsonDoc{{"body", JsonDoc{{"code", 0}, {"data", {{"upload_url", services->url("/upload")}}}}.dump()}};
    const JsonDoc routes = JsonDoc::array({
        {{"method", "POST"}, {"path", "/collect"}, {"replies", {{{"body", R"({"code":0})"}}}}},
        {{"method", "GET"}, {"path", "/dump"}, {"replies", {dumpReply}}},
        {{"method", "POST"}, {"path", "/upload"}, {"replies", {{{"body", uploadReply}}}}},
        {{"method", "POST"}, {"path", "/micro"}, {"replies", {{{"body", R"({"code":0})"}}}}},
    });
    services->SetScript(JsonDoc{{"routes", routes}}.dump());
    config->gameId = "408";
    config->opId = "3501";
    config->deviceId = "dev1";
    config->os = "Linux 6";
    config->branchId = "b2";
    config->sdkVersion = "1.2.5.1003";
    config->gameDumpDir = "game/logs";
    config->dumpUrl = services->url("/dump");
    config->microUpUrl = services->url("/micro");
    // The texts carry the values set on config above plus the /collect address, where the report
    // manager's events are posted.
    texts->Set({"dev1", "", "408", "3501", services->url("/collect"), "1.2.5.1003"});
    reports.Start(config, texts);
  }
  // Runs before any member is destroyed, so reporting ends while the services process is still up.
  ~ExecutionWorld() { reports.Stop(); }

  void Run(GameExecutionReportLimits limits = GameExecutionReportLimits()) {
    // The installation folder with its trailing slash and the AppData folder, matching the inst/
    // and home/AppData log folders the cases write.
    GameExecutionReport report(reports, {Utf8ToWide(world.Path("inst") + "/"), Utf8ToWide(world.Path("home/AppData"))},
                               limits);
    report.Run(*config);
  }
  std::vector<kit::ServicesRequest> Requests(const std::string& path) const {
    std::vector<kit::ServicesRequest> found;
    for (const kit::ServicesRequest& request : services->requests()) {
      if (request.path == path) found.push_back(request);
    }
    return found;
  }
  // "id" or "id extra_4" of each collected event, in order.
  std::vector<std::string> Events() const {
    std::vector<std::string> events;
    for (const kit::ServicesRequest& request : Requests("/collect")) {
      for (const JsonDoc& record : JsonDoc::parse(request.body)) {
        const std::string id = record.at("event_id");
        // Only 82004 gets a field appended: its extra_4 is the log address, so an empty address
        // leaves "82004 " with a trailing space.
        events.push_back(id == "82004" ? id + " " + RecordFieldText(record.at("extra"), "extra_4") : id);
      }
    }
    return events;
  }
  std::vector<std::string> FolderFiles(const std::string& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(world.Path(folder))) names.push_back(entry.path().filename());
    return names;
  }

  kit::TempWorld world;
  std::unique_ptr<kit::ServicesProcess> services;
  std::shared_ptr<GameConfig> config = std::make_shared<GameConfig>();
  std::shared_ptr<ReportContextTexts> texts = std::make_shared<ReportContextTexts>();
  ReportMgr reports;
};

// Each case in a fresh world: a relative folder under inst/, a %USERNAME% folder under
// home/AppData, and a reply lacking data.url, which still records 82004 and the log record but
// with an empty address.
TEST(GameExecutionReportTest, TheNewestLogIsZippedUploadedAndRecorded) {
  struct Case {
    const char* name;
    std::string gameDumpDir;
    std::string logFolder;  // in the world
    std::string uploadReply;
    std::string logUrl;  // in 82004 and the log record
  };
  const Case cases[] = {
      {"a folder below the launcher", "game/logs", "inst/game/logs",
       JsonDoc{{"code", 0}, {"data", {{"url", kLogUrl}}}}.dump(), kLogUrl},
      {"a folder under the user's AppData", "%USERNAME%/AppData/LocalLow/x", "home/AppData/LocalLow/x",
       JsonDoc{{"code", 0}, {"data", {{"url", kLogUrl}}}}.dump(), kLogUrl},
      {"an upload reply without an address", "game/logs", "inst/game/logs", R"({"code":0,"data":{}})", ""},
  };
  for (const Case& c : cases) {
    ExecutionWorld w(c.uploadReply);
    w.config->gameDumpDir = c.gameDumpDir;
    w.world.WriteFile(c.logFolder + "/run.log", "the game's log");
    w.Run();

    // Exactly these two events in this order, then exactly one address query and one upload.
    EXPECT_EQ(w.Events(), (std::vector<std::string>{"82003", "82004 " + c.logUrl})) << c.name;
    EXPECT_EQ(w.Requests("/dump").size(), 1u) << c.name;
    const std::vector<kit::ServicesRequest> uploads = w.Requests("/upload");
    ASSERT_EQ(uploads.size(), 1u) << c.name;
    const std::vector<FormPart> archive = FormParts(uploads[0]);
    ASSERT_EQ(archive.size(), 1u) << c.name;
    // rfind from position 0 matches only at the start, so this is a prefix test for "/Logs_".
    EXPECT_EQ(archive[0].name.rfind("/Logs_", 0), 0u) << c.name << ": " << archive[0].name;
    // Written out and unpacked to show the archive holds run.log with its content.
    const std::string zip = w.world.WriteFile("received/upload.zip", archive[0].content);
    ASSERT_TRUE(UnzipToDirectoryTraced(Utf8ToWide(zip), Utf8ToWide(w.world.Path("received/files"))));
    EXPECT_EQ(kit::ReadFile(w.world.Path("received/files/run.log")), "the game's log") << c.name;
    // Only run.log remains, so the zip built in the log folder is removed after the upload.
    EXPECT_EQ(w.FolderFiles(c.logFolder), std::vector<std::string>{"run.log"}) << c.name << ": the archive is deleted";

    const std::vector<kit::ServicesRequest> records = w.Requests("/micro");
    ASSERT_EQ(records.size(), 1u) << c.name;
    std::map<std::string, std::string> fields;
    for (const FormPart& part : FormParts(records[0])) fields[part.name] = part.content;
    EXPECT_EQ(fields["log_url"], c.logUrl) << c.name;
    EXPECT_EQ(fields["device_id"], "dev1");
    EXPECT_EQ(fields["operating_system"], "Linux 6");
    EXPECT_EQ(fields["branch_id"], "b2");
    EXPECT_EQ(fields["game_id"], "408");
    EXPECT_EQ(fields["op_id"], "3501");
    EXPECT_EQ(fields["qlkit_version"], "1.2.5.1003");
    EXPECT_EQ(fields["category"], "1");
    EXPECT_EQ(fields["account"], "");
    EXPECT_FALSE(fields["submit_time"].empty());
    EXPECT_EQ(fields["create_time"], fields["submit_time"]);
    EXPECT_EQ(fields["update_time"], fields["submit_time"]);
    // Sixteen fields in all: the twelve checked above plus four whose values go unchecked.
    EXPECT_EQ(fields.size(), 16u) << c.name;
  }
}

TEST(GameExecutionReportTest, ItEndsWhereTheresNothingToUpload) {
  struct Case {
    const char* name;
    std::string gameDumpDir;
    bool logFile;
    std::string uploadReply;
    std::vector<std::string> events;
    std::size_t uploads;
  };
  // Each case stops earlier: no folder collects nothing, an empty folder records 82003 without
  // uploading, and upload code 5 records 82003 after one upload; none reaches 82004 or the log
  // record.
  const Case cases[] = {
      {"no log folder configured", "", true, R"({"code":0})", {}, 0},
      {"an empty log folder", "game/logs", false, R"({"code":0})", {"82003"}, 0},
      {"a failed upload", "game/logs", true, R"({"code":5})", {"82003"}, 1},
  };
  for (const Case& c : cases) {
    ExecutionWorld w(c.uploadReply);
    w.config->gameDumpDir = c.gameDumpDir;
    // Created in every case, so the empty-folder case differs only by the missing file.
    fs::create_directories(w.world.Path("inst/game/logs"));
    if (c.logFile) w.world.WriteFile("inst/game/logs/run.log", "the game's log");
    w.Run();

    EXPECT_EQ(w.Events(), c.events) << c.name;
    EXPECT_EQ(w.Requests("/upload").size(), c.uploads) << c.name;
    EXPECT_TRUE(w.Requests("/micro").empty()) << c.name;
    const std::vector<std::string> left = w.FolderFiles("inst/game/logs");
    // No archive stays behind, even after a failed upload.
    EXPECT_EQ(left.size(), c.logFile ? 1u : 0u) << c.name << ": no archive is left";
  }
}

// The dump route holds the address query; with a one-second bound the report must end by itself
// well inside the 60-second wait.
TEST(GameExecutionReportTest, ASilentDumpServiceHoldsTheReportOnlyForItsBound) {
  ExecutionWorld w(R"({"code":0})", DumpService::kStalls);
  w.world.WriteFile("inst/game/logs/run.log", "the game's log");
  GameExecutionReportLimits limits;
  limits.addressTimeoutSeconds = 1;
  std::atomic<bool> done{false};
  std::thread report([&] {
    w.Run(limits);
    done = true;
  });
  const bool ended = kit::WaitUntil([&] { return done.load(); }, 60s);
  if (!ended) w.services->Stop();  // ends the held request so that the thread can be joined
  report.join();
  EXPECT_TRUE(ended) << "the address query is bounded";
  EXPECT_EQ(w.Events(), std::vector<std::string>{"82003"}) << "without an address the upload fails";
}

}  // namespace
}  // namespace GAMELAUNCHER
