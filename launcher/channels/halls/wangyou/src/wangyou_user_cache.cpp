/*
 * Keeps each WangYou account's session on disk as an enciphered record in a folder named by the
 * account's uuid. A shared account list holds each uuid's last login time, and a settings file
 * holds the auto-login switch. Reading with an empty uuid falls back to the older single record
 * beside the list, which is moved into its owner's folder once its uuid is known. Every uuid
 * passes IsPageFileId before it names a path, and account folders must be real folders rather than
 * links. The list may be an array of entries or a single entry object.
 */
#include "channels/halls/wangyou/wangyou_user_cache.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "channels/halls/wangyou/wangyou_settings.h"
#include "channels/page_login/owner_only_file.h"
#include "channels/page_login/page_file_id.h"
#include "channels/page_login/page_login_switches.h"
#include "channels/page_login/page_record_cipher.h"
#include "core/base/json/json_text.h"
#include "support/log/log_secrets.h"

namespace GAMELAUNCHER {
namespace {

// Removed each time the older record is migrated, whether or not the move worked.
const char* const kOlderGameFiles[] = {"BATCH_ROLES", "SERVERLIST", "REC_SERVERLIST", "ROLELIST", "LAST_ROLE"};

void EnsureFolder(const std::string& path) {
  std::error_code ignored;
  std::filesystem::create_directories(path, ignored);
}

// An account's folder made when missing; false when a link (or anything but a folder) stands
// there, which would lead its session record elsewhere.
bool EnsureAccountFolder(const std::string& path) {
  EnsureFolder(path);
  std::error_code error;
  return std::filesystem::is_directory(std::filesystem::symlink_status(path, error));
}

std::string Decipher(const std::string& bytes) { return DecipherPageRecord(kWangYouCacheKey, bytes); }

std::string Encipher(const std::string& text) { return EncipherPageRecord(kWangYouCacheKey, text); }

Json::Value NewAccountEntry(const std::string& uuid, const std::string& username, int64_t loginTs) {
  Json::Value entry(Json::objectValue);
  entry["uuid"] = uuid;
  entry["username"] = username;
  // Stored under "logints", the key that ReadAccountList compares.
  entry["logints"] = static_cast<Json::Int64>(loginTs);
  return entry;
}

void UpdateAccountEntry(Json::Value& entry, const std::string& username, int64_t loginTs) {
  // An empty username keeps the stored one, while the time always moves to the new login.
  if (!username.empty()) entry["username"] = username;
  entry["logints"] = static_cast<Json::Int64>(loginTs);
}

bool HasUuid(const Json::Value& entry, const std::string& uuid) {
  std::string held;
  return CopyJsonString(entry, "uuid", held) && held == uuid;
}

}  // namespace

WangYouUserCache::WangYouUserCache(std::string cacheFolder, std::wstring settingsFile, std::string deviceId)
    : cacheFolder_(std::move(cacheFolder)), settingsFile_(std::move(settingsFile)), deviceId_(std::move(deviceId)) {}

std::string WangYouUserCache::ReadUserInfo(const std::string& uuid) const {
  if (uuid.empty()) {
    // An empty uuid means the older single record; its text is returned even after it is moved.
    const std::string text = Decipher(ReadCacheFileOrEmpty(OlderRecordPath()));
    if (!text.empty()) MigrateOlderRecord(text);
    return text;
  }
  if (!IsPageFileId(uuid)) return "";
  return Decipher(ReadCacheFileOrEmpty(RecordPath(uuid)));
}

void WangYouUserCache::MigrateOlderRecord(const std::string& text) const {
  Json::Value record;
  std::string owner;
  if (ParseJsonObject(text, record) && CopyJsonString(record, "uuid", owner) && IsPageFileId(owner)) {
    // The rename moves the older file into the owner's folder. Only a move that worked adds the
    // owner to the list, with no username and the current time.
    if (EnsureAccountFolder(cacheFolder_ + owner) && std::rename(OlderRecordPath().c_str(), RecordPath(owner).c_str()) == 0) {
      RememberAccount(owner, "", static_cast<int64_t>(std::time(nullptr)));
    }
  }
  for (const char* name : kOlderGameFiles) std::remove((cacheFolder_ + name).c_str());
}

bool WangYouUserCache::WriteUserInfo(const WangYouSession& session) const {
  if (!IsPageFileId(session.uuid)) return false;
  Json::Value record(Json::objectValue);
  record["device_id"] = deviceId_;
  record["sequence"] = session.sequence;
  record["sessionId"] = session.sessionId;
  record["sessionKey"] = session.sessionKey;
  record["token"] = session.token;
  record["uuid"] = session.uuid;
  std::string text = WriteCompactJson(record);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  const std::string cipher = Encipher(text);
  // An enciphering that yields nothing writes no file and reports failure.
  if (cipher.empty()) return false;
  return EnsureAccountFolder(cacheFolder_ + session.uuid) && WriteOwnerOnlyFile(RecordPath(session.uuid), cipher);
}

WangYouSession WangYouUserCache::ReadSession(const std::string& uuid) const {
  WangYouSession session;
  Json::Value record;
  if (!ParseJsonObject(ReadUserInfo(uuid), record)) return session;
  std::string deviceId;
  // A record from another device yields an empty session; a record without device_id is still
  // read.
  if (CopyJsonString(record, "device_id", deviceId) && deviceId != deviceId_) return session;
  CopyJsonString(record, "sessionId", session.sessionId);
  CopyJsonString(record, "sessionKey", session.sessionKey);
  MaskInLog(session.sessionKey);
  // The token isn't read back here; only the session id, key and sequence text are.
  CopyJsonString(record, "sequence", session.sequence);
  session.uuid = uuid;
  return session;
}

void WangYouUserCache::RememberAccount(const std::string& uuid, const std::string& username, int64_t loginTs) const {
  if (!IsPageFileId(uuid)) return;
  EnsureFolder(cacheFolder_);
  Json::Value list;
  Json::Value updated;
  // A list that won't parse, or parses to neither array nor object, is replaced by a one-entry
  // array.
  if (ParseJsonText(ReadCacheFileOrEmpty(AccountListPath()), list)) {
    if (list.isArray()) {
      updated = list;
      bool found = false;
      for (Json::Value& entry : updated) {
        if (!HasUuid(entry, uuid)) continue;
        UpdateAccountEntry(entry, username, loginTs);
        found = true;
        break;
      }
      if (!found) updated.append(NewAccountEntry(uuid, username, loginTs));
    } else if (list.isObject()) {
      if (HasUuid(list, uuid)) {
        updated = list;
        UpdateAccountEntry(updated, username, loginTs);
      } else {
        updated = Json::Value(Json::arrayValue);
        updated.append(list);
        updated.append(NewAccountEntry(uuid, username, loginTs));
      }
    }
  }
  if (updated.isNull()) {
    updated = Json::Value(Json::arrayValue);
    updated.append(NewAccountEntry(uuid, username, loginTs));
  }
  WriteOwnerOnlyFile(AccountListPath(), WriteTabStyledJson(updated));
}

std::string WangYouUserCache::ReadAccountList() const {
  Json::Value list;
  if (!ParseJsonText(ReadCacheFileOrEmpty(AccountListPath()), list)) return "";
  // A single-object list names its one uuid whatever its time.
  if (list.isObject()) return JsonTextOrEmpty(JsonMember(list, "uuid"));
  if (!list.isArray()) return "";
  std::string latest;
  int64_t latestTime = 0;
  for (const Json::Value& entry : list) {
    std::string uuid;
    int64_t time = 0;
    if (!CopyJsonString(entry, "uuid", uuid) || !JsonInt64(JsonMember(entry, "logints"), time)) continue;
    // Ties keep the earlier entry, and times of 0 or below are never picked: [a:5, b:9, c:9] gives
    // b.
    if (time <= latestTime) continue;
    latestTime = time;
    latest = uuid;
  }
  return latest;
}

void WangYouUserCache::ForgetAccount(const std::string& uuid) const {
  if (!IsPageFileId(uuid)) return;
  const std::string text = ReadCacheFileOrEmpty(AccountListPath());
  if (text.empty()) return;
  Json::Value list;
  // An unreadable list is deleted outright.
  if (!ParseJsonText(text, list)) {
    std::remove(AccountListPath().c_str());
    return;
  }
  if (list.isObject()) {
    if (HasUuid(list, uuid)) std::remove(AccountListPath().c_str());
    return;
  }
  if (!list.isArray()) return;
  // Only the first entry with the uuid is removed before the list is rewritten.
  for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
    if (!HasUuid(list[i], uuid)) continue;
    Json::Value removed;
    list.removeIndex(i, &removed);
    WriteOwnerOnlyFile(AccountListPath(), WriteTabStyledJson(list));
    return;
  }
}

void WangYouUserCache::DeleteUserCache(const std::string& uuid) const {
  if (!IsPageFileId(uuid)) return;
  ForgetAccount(uuid);
  // The older record is removed whichever uuid is deleted, then the whole account folder goes.
  std::remove(OlderRecordPath().c_str());
  std::error_code ignored;
  std::filesystem::remove_all(cacheFolder_ + uuid, ignored);
}

bool WangYouUserCache::IsAutoLogin() const { return IsAutoLoginOn(settingsFile_); }

void WangYouUserCache::SetAutoLogin(bool on) const { GAMELAUNCHER::SetAutoLogin(settingsFile_, on); }

}  // namespace GAMELAUNCHER
