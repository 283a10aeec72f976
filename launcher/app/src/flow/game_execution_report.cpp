/*
 * Uploads the game's newest log after a game run and records where it went. The dump folder named
 * in the config is resolved to a local folder, and the newest file there is zipped. The zip is
 * posted to an upload address that the dump service supplies, and the local zip is then deleted.
 * The log URL from the upload reply goes into an end event and is posted as a form to the
 * micro-upload service. A JSON copy of that record is written to the launcher log. Empty place
 * overrides fall back to the exe's folder and the app-data base folder.
 */
#include "core/app/flow/game_execution_report.h"

#include <json/value.h>

#include <map>
#include <utility>

#include "core/app/flow/game_log_folder.h"
#include "core/base/json/json_text.h"
#include "report/events/client_event_record.h"
#include "support/files/directory_listing.h"
#include "support/files/file_existence.h"
#include "support/folders/exe_paths.h"
#include "support/folders/special_folders.h"
#include "support/log/launcher_log.h"
#include "support/net/http_client.h"
#include "support/shell/shell_delete.h"
#include "support/text/text_conversion.h"
#include "support/text/time_text.h"
#include "support/zip/zip_writer.h"

namespace GAMELAUNCHER {
namespace {

// This is the attempt count handed to PostForm for the archive upload.
constexpr int kUploadAttempts = 2;

// The text member of the reply's "data" object; "" when there is none.
std::string DataText(const std::string& reply, const char* key) {
  Json::Value root;
  // An unparsable reply gives empty text. So does a "data" member that is missing or is not an
  // object.
  if (!ParseJsonObject(reply, root)) return "";
  const Json::Value& data = JsonMember(root, "data");
  std::string text;
  if (data.isObject()) CopyJsonString(data, key, text);
  return text;
}

}  // namespace

GameExecutionReport::GameExecutionReport(ReportMgr& reports, GameExecutionReportPlaces places,
                                         GameExecutionReportLimits limits)
    : reports_(reports), places_(std::move(places)), limits_(limits) {}

void GameExecutionReport::Run(const GameConfig& config) {
  // When no dump folder is configured, nothing is reported at all, not even the before event.
  if (config.gameDumpDir.empty()) return;
  const std::wstring folder =
      GameLogFolder(config.gameDumpDir, places_.exeDir.empty() ? GetExeDir() : places_.exeDir,
                    places_.appDataBaseDir.empty() ? GetAppDataBaseDir() : places_.appDataBaseDir);
  WriteLog(L"%s", L"[channel context] Game execution.");
  reports_.ReportSync("82003", "game execution before", 0, "", kDefaultLogType);
  // The upload address is fetched before the newest file is checked, so this request is made even
  // when there is no log to send.
  const std::string uploadUrl = QueryUploadUrl(config.dumpUrl);

  // Only the single newest file in the folder is archived.
  const std::wstring newest = folder + L"/" + Utf8ToWide(GetNewestFileInDir(folder));
  if (!PathIsFile(newest.c_str())) return;
  // The name starts with a slash so it can be appended straight to the folder. The same text,
  // slash included, is the file's field name in the upload form.
  const std::wstring archiveName = L"/Logs_" + GetTimestampCompact() + L".zip";
  const std::string archive = WideToUtf8(folder + archiveName);
  ZipFiles(archive.c_str(), {WideToUtf8(newest)});
  std::string reply;
  // A true result ends the run without the end report or the log record.
  const bool failed = reports_.PostForm(uploadUrl, {}, {{WideToUtf8(archiveName), archive}}, kUploadAttempts, reply);
  // The zip is deleted before the result is checked, so it is removed whether or not the upload
  // went through.
  ShellDeletePath(Utf8ToWide(archive).c_str());
  if (failed) return;

  // This is the reply's data.url. It is empty when the reply lacks one, and it is reported and
  // posted as it stands.
  const std::string logUrl = DataText(reply, "url");
  reports_.ReportSyncEx("82004", "game execution end", 0, "", logUrl, kDefaultLogType);
  PostLogRecord(config, logUrl);
}

std::string GameExecutionReport::QueryUploadUrl(const std::string& dumpUrl) const {
  HttpClient client;
  std::string reply;
  // Any status other than kHttpOk gives an empty address. The request uses the configured address
  // timeout.
  if (client.Get(dumpUrl, reply, L"", "", limits_.addressTimeoutSeconds) != kHttpOk) return "";
  return DataText(reply, "upload_url");
}

void GameExecutionReport::PostLogRecord(const GameConfig& config, const std::string& logUrl) const {
  // A single timestamp fills the submit, create and update times, so the three always match.
  const std::string now = GetTimestampText();
  const std::map<std::string, std::string> fields = {
      {"device_id", config.deviceId},
      {"operating_system", config.os},
      {"branch_id", config.branchId},
      {"account", ""},
      {"game_id", config.gameId},
      {"op_id", config.opId},
      {"qlkit_version", config.sdkVersion},
      {"game_version", ""},
      {"category", "1"},
      {"desc", ""},
      {"screenshot", ""},
      {"contact_email", ""},
      {"submit_time", now},
      {"create_time", now},
      {"update_time", now},
      {"log_url", logUrl},
  };
  HttpClient client;
  std::string reply;
  // The reply is read but never examined. The log line below is written whatever the post's
  // outcome.
  client.PostMultipart(config.microUpUrl, fields, {}, reply);

  // The logged record differs from the form sent. It puts the device id under account, adds
  // nickname, and leaves out device_id, operating_system, branch_id and the sdk version.
  Json::Value logged(Json::objectValue);
  for (const char* empty : {"nickname", "qlkit_version", "game_version", "desc", "screenshot", "contact_email"}) {
    logged[empty] = "";
  }
  logged["account"] = config.deviceId;
  logged["game_id"] = config.gameId;
  logged["op_id"] = config.opId;
  logged["category"] = "1";
  logged["submit_time"] = now;
  logged["create_time"] = now;
  logged["update_time"] = now;
  logged["log_url"] = logUrl;
  std::string line = WriteCompactJson(logged);
  // A trailing newline from the writer is dropped so the entry stays on one log line.
  if (!line.empty() && line.back() == '\n') line.pop_back();
  WriteLog(L"micr upload: %s", Utf8ToWide(line).c_str());
}

}  // namespace GAMELAUNCHER
