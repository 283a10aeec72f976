/*
 * Reads the account service's login replies, moves the request sequence on, and asks the
 * anti-addiction service whether an account may play now. ParseMobileGameLogin is the gate for the
 * rest: IsMobileGameLoginBlocked queries the service only for a reply it accepts. The query makes
 * at most two attempts and treats a failed or unclear answer as not blocked.
 */
#include "channels/home/mobile_game/mobile_game_login.h"

#include <limits>
#include <stdexcept>

#include <json/value.h>

#include "channels/home/mobile_game/mobile_game_settings.h"
#include "channels/shared/page_login/page_file_id.h"
#include "core/base/json/json_text.h"
#include "support/log/launcher_log.h"
#include "support/log/log_secrets.h"
#include "support/log/secret_mask.h"
#include "support/net/http_client.h"
#include "support/system/device_id.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

bool ParseMobileGameLogin(const std::string& reply, MobileGameLogin& login) {
  Json::Value root;
  int32_t status = -1;
  // Accepted only with an integer status of 0 and an object "data"; anything else leaves login
  // unchanged.
  if (!ParseJsonObject(reply, root) || !JsonInt32(JsonMember(root, "status"), status) || status != 0) return false;
  const Json::Value& data = JsonMember(root, "data");
  if (!data.isObject()) return false;
  MobileGameLogin read;
  // The uuid must pass IsPageFileId, as it names the account's cache folder; all other fields may
  // be missing and stay empty.
  if (!CopyJsonString(data, "uuid", read.uuid) || !IsPageFileId(read.uuid)) return false;
  CopyJsonString(data, "sessionId", read.sessionId);
  CopyJsonString(data, "sessionKey", read.sessionKey);
  CopyJsonString(data, "token", read.token);
  // The session key and token are registered for masking before anything later can log them.
  MaskInLog(read.sessionKey);
  MaskInLog(read.token);
  CopyJsonString(data, "username", read.username);
  CopyJsonString(data, "opId", read.opId);
  CopyJsonString(data, "opgameId", read.opGameId);
  CopyJsonString(data, "loginTs", read.loginTs);
  login = std::move(read);
  return true;
}

// True only when both QR op ids are present, are strings and are non-empty.
bool HoldsMobileGameQrOpIds(const Json::Value& record) {
  std::string opId;
  std::string opGameId;
  return CopyJsonString(record, "qrmobile_opid", opId) && !opId.empty() &&
         CopyJsonString(record, "qrmobile_opgameid", opGameId) && !opGameId.empty();
}

std::string NextMobileGameSequence(const std::string& sequence) {
  long long counted = 0;
  // stoll reads a leading number ("12abc" gives 12); text it cannot read, or an out-of-range
  // value, counts from 0, so the result is "1".
  try {
    counted = std::stoll(sequence);
  } catch (const std::exception&) {
    counted = 0;
  }
  // At the largest value the count restarts, giving "1" instead of overflowing.
  if (counted == std::numeric_limits<long long>::max()) counted = 0;
  return std::to_string(counted + 1);
}

std::string MobileGameAntiAddictionBody(const GameConfig& config, const std::string& uuid, std::time_t now) {
  // The fields go in this fixed order; the sign is the MD5 hex of the body text followed directly
  // by the key.
  const std::string body = "account=" + config.accSystemId + "_" + uuid + "&app_id=" +
                           kMobileGameAntiAddictionAppId + "&device_id=" + config.deviceId +
                           "&game_id=" + config.gameId + "&timeline=" + std::to_string(static_cast<long long>(now));
  return body + "&sign=" + Md5Hex(body + kMobileGameAntiAddictionKey);
}

bool IsMobileGamePlayBlocked(const GameConfig& config, const std::string& uuid, const std::atomic<bool>& stop) {
  // Without a uuid there is nothing to ask, and the account is not blocked.
  if (uuid.empty()) return false;
  const std::string url = config.antiAddictUrl + kMobileGameAntiAddictionPath;
  const std::string body = MobileGameAntiAddictionBody(config, uuid, std::time(nullptr));
  int result = kHttpOk;
  std::string reply;
  // At most two attempts, each with a new client bounded in time and cancelled once stop holds; a
  // stop before the first attempt logs an empty reply with result kHttpOk.
  for (int attempt = 0; attempt < 2 && !stop.load(); ++attempt) {
    HttpClient client;
    client.SetPostTimeouts(kMobileGameConnectSeconds, kMobileGameRequestBound.count(), kMobileGameRequestBound);
    client.SetPostCancelCheck([&stop] { return stop.load(); });
    reply.clear();
    result = client.Post(url, body, reply, "", 0);
    Json::Value root;
    std::string code;
    // A failed post, a non-object reply or a code other than "30100" moves on to the next attempt.
    if (result != kHttpOk || !ParseJsonObject(reply, root) || !CopyJsonString(root, "code", code) || code != "30100") {
      continue;
    }
    WriteLog(L"[mobilegame hall] check Anti Addiction msg: %s", Utf8ToWide(MaskSecrets(reply)).c_str());
    int32_t isFcm = 0;
    // Blocked only when data[0].is_fcm is the integer 1; a reply with the expected code but
    // another shape is not blocked.
    return JsonInt32(JsonMember(JsonElement(JsonMember(root, "data"), 0), "is_fcm"), isFcm) && isFcm == 1;
  }
  WriteLog(L"[mobilegame hall] check Anti Addiction error: %d, msg: %s", result,
           Utf8ToWide(MaskSecrets(reply)).c_str());
  // After failed attempts or a stop the account is treated as not blocked.
  return false;
}

bool IsMobileGameLoginBlocked(const GameConfig& config, const std::string& reply, const std::atomic<bool>& stop) {
  MobileGameLogin login;
  return ParseMobileGameLogin(reply, login) && IsMobileGamePlayBlocked(config, login.uuid, stop);
}

}  // namespace GAMELAUNCHER
