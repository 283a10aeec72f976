/*
 * Decides what the login page's start button shows. A query URL with the installed version goes to
 * the update service, and its reply reduces to into-game or update-game. A failed transfer, an
 * unreadable reply, a non-zero code or missing data each yield into-game, so the service never
 * keeps the game back.
 */
#include "channels/shared/page_login/page_update_status.h"

#include "core/base/json/json_text.h"
#include "support/log/launcher_log.h"
#include "support/net/http_client.h"
#include "support/text/format.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// A text's leading decimal number, an int's value, 0 otherwise (a larger number too).
int64_t ServiceVersionOf(const Json::Value& value) {
  int32_t whole = 0;
  if (JsonInt32(value, whole)) return whole;
  if (!value.isString()) return 0;
  int64_t number = 0;
  for (char c : value.asString()) {
    if (c < '0' || c > '9') break;
    // Stops before a digit could overflow and returns the digits read so far; "123abc" gives 123
    // and "v5" gives 0.
    if (number > (INT64_MAX - 9) / 10) break;
    number = number * 10 + (c - '0');
  }
  return number;
}

}  // namespace

std::string MakeStatusReply(const std::string& status) {
  Json::Value reply(Json::objectValue);
  reply["status"] = status;
  return WriteCompactJson(reply);
}

std::string PageStatusQueryUrl(const GameConfig& config, int32_t localVersion, uint32_t now) {
  std::string url = config.updateQueryUrl;
  // A set branch_id replaces game_id and op_id. With no branch, game "7", op "3", version 12 and
  // now 100, the query is "?game_id=7&op_id=3&interior_version=12&v=100".
  if (!config.branchId.empty()) {
    url += "?branch_id=" + config.branchId;
  } else {
    url += "?game_id=" + config.gameId + "&op_id=" + config.opId;
  }
  url += "&interior_version=" + std::to_string(localVersion);
  url += FormatA("&v=%u", now);
  return url;
}

std::string PageStatusOf(int result, const std::string& response, int32_t localVersion) {
  if (result != kHttpOk) return kPageIntoGame;
  Json::Value root;
  if (!ParseJsonObject(response, root)) return kPageIntoGame;
  int32_t code = -1;
  if (!JsonInt32(JsonMember(root, "code"), code) || code != 0) return kPageIntoGame;
  const Json::Value& data = JsonMember(root, "data");
  if (!data.isObject()) return kPageIntoGame;
  // A missing or different version means an update; with the same version, a non-empty
  // increment_files array still means one.
  if (ServiceVersionOf(JsonMember(data, "interior_version")) != localVersion) return kPageUpdateGame;
  const Json::Value& files = JsonMember(data, "increment_files");
  return files.isArray() && !files.empty() ? kPageUpdateGame : kPageIntoGame;
}

std::string RunPageStatusQuery(const std::string& url, int32_t localVersion, const wchar_t* logTag,
                               const std::atomic<bool>& stop) {
  HttpClient client;
  client.SetPostCancelCheck([&stop] { return stop.load(); });
  std::string response;
  const int result = client.Get(url, response, L"", "", kPageStatusQuerySeconds);
  if (result != kHttpOk) {
    WriteLog(L"%s request error url:%s, error code: %d", logTag, Utf8ToWide(url).c_str(), result);
  } else {
    Json::Value root;
    // This parse only logs; PageStatusOf parses the reply again to decide.
    if (!ParseJsonObject(response, root)) {
      WriteLog(L"%s request updata url error msg: %s", logTag, Utf8ToWide(response).c_str());
    }
  }
  return PageStatusOf(result, response, localVersion);
}

}  // namespace GAMELAUNCHER
