/*
 * Checks the WangYou game's version against the update service and relays the hall page's HTTP
 * requests. The status query builds a URL from the game configuration and the local version. A
 * failed request, unreadable JSON or a bad code yields the into-game status, so only a readable
 * reply can ask for an update. The relay reads url, param and method from the page's JSON and
 * sends POST bodies or GET queries within the given time limit. It hands back either the raw
 * response or a fixed net-error reply.
 */
#include "channels/halls/wangyou/wangyou_game_status.h"

#include <chrono>

#include "channels/halls/wangyou/wangyou_settings.h"
#include "core/base/json/json_text.h"
#include "support/log/launcher_log.h"
#include "support/net/http_client.h"
#include "support/text/format.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

// The relay's answer to any failed request, shaped as a refused reply with an empty data list.
constexpr char kRelayNetError[] = "{\"status\":1,\"data\":[],\"desc\":\"net error!\"}";

// A text's leading decimal number, an integer's value, 0 otherwise.
int64_t ServiceVersionOf(const Json::Value& value) {
  if (value.isIntegral()) return value.asLargestInt();
  if (!value.isString()) return 0;
  // For "57.3" the loop stops at "." and gives 57; the guard below stops one digit early rather
  // than overflow, keeping the digits read so far.
  int64_t number = 0;
  for (char c : value.asString()) {
    if (c < '0' || c > '9') break;
    if (number > (INT64_MAX - 9) / 10) break;
    number = number * 10 + (c - '0');
  }
  return number;
}

std::string RelayUrl(const WangYouRelayRequest& request) {
  // POST carries param as its body, so the URL stays bare; a GET with a non-empty param gets "?"
  // and the param appended.
  if (request.method == "POST" || request.param.empty()) return request.url;
  return request.url + "?" + request.param;
}

}  // namespace

std::string MakeStatusReply(const std::string& status) {
  Json::Value reply(Json::objectValue);
  reply["status"] = status;
  return WriteCompactJson(reply);
}

std::string WangYouStatusQueryUrl(const GameConfig& config, int32_t localVersion, uint32_t now) {
  std::string url = config.updateQueryUrl;
  if (!config.branchId.empty()) {
    url += "?branch_id=" + config.branchId;
  } else {
    // Without a branch id, gameId "g", opId "o", version 5 and time 100 give
    // "...?game_id=g&op_id=o&interior_version=5&v=100".
    url += "?game_id=" + config.gameId + "&op_id=" + config.opId;
  }
  url += "&interior_version=" + std::to_string(localVersion);
  url += FormatA("&v=%u", now);
  return url;
}

std::string WangYouStatusOf(int result, const std::string& response, int32_t localVersion) {
  if (result != kHttpOk) return kWangYouIntoGame;
  Json::Value root;
  if (!ParseJsonObject(response, root)) return kWangYouIntoGame;
  int32_t code = -1;
  // A failed request, unparsable text, a code that is missing, not a whole number or not 0, or a
  // data member that isn't an object all let the game start as it is.
  if (!JsonWholeInt32(root["code"], code) || code != 0 || !root["data"].isObject()) return kWangYouIntoGame;
  const Json::Value& data = root["data"];
  // Any mismatch asks for an update, even a service version below the local one; with equal
  // versions, a non-empty increment_files list still does.
  if (ServiceVersionOf(data["interior_version"]) != localVersion) return kWangYouUpdateGame;
  const Json::Value& files = data["increment_files"];
  return files.isArray() && !files.empty() ? kWangYouUpdateGame : kWangYouIntoGame;
}

std::string RunUpdateStatusQuery(const std::string& url, int32_t localVersion) {
  HttpClient client;
  std::string response;
  const int result = client.Get(url, response, L"", "", kWangYouStatusQuerySeconds);
  if (result != kHttpOk) {
    WriteLog(L"[wangyou hall] request error url:%s, error code: %d", Utf8ToWide(url).c_str(), result);
  } else {
    Json::Value root;
    if (!ParseJsonObject(response, root)) {
      WriteLog(L"[wangyou hall] request updata url error msg: %s", Utf8ToWide(response).c_str());
    }
  }
  // The logging above only reports; the status is decided by WangYouStatusOf from the same result
  // and text.
  return WangYouStatusOf(result, response, localVersion);
}

WangYouRelayRequest ReadWangYouRelayRequest(const std::string& data) {
  WangYouRelayRequest request;
  Json::Value root;
  if (!ParseJsonObject(data, root)) return request;
  CopyJsonString(root, "url", request.url);
  CopyJsonString(root, "param", request.param);
  CopyJsonString(root, "method", request.method);
  return request;
}

std::string RunH5Request(const WangYouRelayRequest& request, const WangYouRelayLimits& limits) {
  const std::string url = RelayUrl(request);
  // The client takes http and https only, and bounds the response's size.
  HttpClient client;
  std::string response;
  int result = kHttpOtherFailure;
  if (request.method == "POST") {
    const long seconds = static_cast<long>(limits.time.count());
    client.SetPostTimeouts(seconds, seconds, limits.time);
    result = client.Post(url, request.param, response, "", seconds);
  } else {
    result = client.Get(url, response, L"", "", static_cast<int>(limits.time.count()));
  }
  if (result != kHttpOk) {
    WriteLog(L"[wangyou hall] request error url:%s, error code: %d", Utf8ToWide(url).c_str(), result);
    return kRelayNetError;
  }
  return response;
}

}  // namespace GAMELAUNCHER
