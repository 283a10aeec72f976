/*
 * Keeps each account's enciphered login record in <folder><uuid>\USER_INFO and a plain JSON
 * account list in <folder>USER_INFO_ACCOUNTDATA. When ReadUser is called with an empty uuid, a
 * legacy record at <folder>USER_INFO is moved into its uuid folder and the old list files are
 * deleted. The list may be a single object or an array of {uuid, username, logints}; UpdateAccount
 * and RemoveAccount accept both shapes, and LastUuid picks the newest logints. ReadSession fills
 * the session only after the cached device id and, if asked, the op ids check out.
 */
#include "channels/home/mobile_game/mobile_game_user_cache.h"

#include <utility>

#include "channels/home/mobile_game/mobile_game_files.h"
#include "channels/home/mobile_game/mobile_game_settings.h"
#include "channels/page_login/page_file_id.h"
#include "channels/page_login/page_record_cipher.h"
#include "core/base/json/json_text.h"
#include "support/files/directory_creation.h"
#include "support/files/directory_removal.h"
#include "support/files/file_existence.h"
#include "support/log/log_secrets.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr const wchar_t* kOldListFiles[] = {L"BATCH_ROLES", L"SERVERLIST", L"REC_SERVERLIST", L"ROLELIST",
                                            L"LAST_ROLE"};

// The one-line text of an object: the compact form without its line feed.
std::string OneLine(const Json::Value& value) {
  std::string text = WriteCompactJson(value);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

bool HoldsUuid(const Json::Value& entry, const std::string& uuid) {
  std::string held;
  // An entry without a readable uuid string never matches.
  return CopyJsonString(entry, "uuid", held) && held == uuid;
}

void Touch(Json::Value& entry, const std::string& username, std::time_t loginTs) {
  if (!username.empty()) entry["username"] = username;
  entry["logints"] = static_cast<Json::Int64>(loginTs);
}

Json::Value NewEntry(const std::string& uuid, const std::string& username, std::time_t loginTs) {
  Json::Value entry(Json::objectValue);
  entry["uuid"] = uuid;
  entry["username"] = username;
  entry["logints"] = static_cast<Json::Int64>(loginTs);
  return entry;
}

}  // namespace

MobileGameUserCache::MobileGameUserCache(std::wstring cacheFolder) : folder_(std::move(cacheFolder)) {}

std::wstring MobileGameUserCache::UserFile(const std::string& uuid) const {
  // folder_ is joined with no separator, so it must end with one; the empty uuid names the legacy
  // flat file.
  return uuid.empty() ? folder_ + L"USER_INFO" : folder_ + AnsiToWide(uuid) + L"\\USER_INFO";
}

std::wstring MobileGameUserCache::AccountListFile() const { return folder_ + L"USER_INFO_ACCOUNTDATA"; }

bool MobileGameUserCache::ReadUser(const std::string& uuid, std::string& text) const {
  // A non-empty uuid is used in a path only after IsPageFileId accepts it; the empty uuid reads
  // the legacy file.
  if (!uuid.empty() && !IsPageFileId(uuid)) return false;
  std::string bytes;
  if (!ReadMobileGameFile(UserFile(uuid), bytes)) return false;
  text = DecipherPageRecord(kMobileGameCacheKey, bytes);
  // The returned text comes from the legacy file even when the migration then moves that file.
  if (uuid.empty()) MigrateOldUser(text);
  return true;
}

void MobileGameUserCache::MigrateOldUser(const std::string& text) const {
  Json::Value old;
  std::string uuid;
  if (ParseJsonObject(text, old) && CopyJsonString(old, "uuid", uuid) && IsPageFileId(uuid)) {
    const std::wstring userFolder = folder_ + AnsiToWide(uuid);
    if (!DirectoryExists(userFolder)) CreateDirectoryTree(userFolder);
    // The account list is updated only when the move succeeds, with an empty username so any
    // stored name is kept; the old list files are deleted either way.
    if (MoveFileExW(UserFile("").c_str(), UserFile(uuid).c_str(), MOVEFILE_REPLACE_EXISTING)) {
      UpdateAccount(uuid, "", std::time(nullptr));
    }
    for (const wchar_t* name : kOldListFiles) DeleteFileW((folder_ + name).c_str());
  }
}

bool MobileGameUserCache::WriteUser(const std::string& uuid, const Json::Value& record) const {
  if (!IsPageFileId(uuid)) return false;
  const std::wstring userFolder = folder_ + AnsiToWide(uuid);
  if (!DirectoryExists(userFolder) && !CreateDirectoryTree(userFolder)) return false;
  // The record is stored as one line of compact JSON, enciphered; an empty cipher counts as
  // failure.
  const std::string cipher = EncipherPageRecord(kMobileGameCacheKey, OneLine(record));
  return !cipher.empty() && WriteMobileGameFile(UserFile(uuid), cipher);
}

void MobileGameUserCache::WriteAccountList(const Json::Value& list) const {
  if (!DirectoryExists(folder_)) CreateDirectoryTree(folder_);
  WriteMobileGameFile(AccountListFile(), WriteStyledJson(list));
}

void MobileGameUserCache::UpdateAccount(const std::string& uuid, const std::string& username,
                                        std::time_t loginTs) const {
  Json::Value list;
  // Example: a list [{"uuid":"a","logints":5}] updated with b gets
  // {"uuid":"b","username":"","logints":<now>} appended; updated with a, only a's logints changes,
  // plus its username if one is given.
  const bool parsed = ParseJsonText(AccountList(), list);
  if (parsed && list.isArray()) {
    for (Json::Value& entry : list) {
      if (!HoldsUuid(entry, uuid)) continue;
      Touch(entry, username, loginTs);
      return WriteAccountList(list);
    }
    list.append(NewEntry(uuid, username, loginTs));
    return WriteAccountList(list);
  }
  if (parsed && list.isObject()) {
    if (HoldsUuid(list, uuid)) {
      Touch(list, username, loginTs);
      return WriteAccountList(list);
    }
    Json::Value both(Json::arrayValue);
    both.append(list);
    both.append(NewEntry(uuid, username, loginTs));
    return WriteAccountList(both);
  }
  // Otherwise, a list that did not parse or is neither an array nor an object is replaced by a
  // one-entry array, unless the uuid is empty.
  if (uuid.empty()) return;
  Json::Value one(Json::arrayValue);
  one.append(NewEntry(uuid, username, loginTs));
  WriteAccountList(one);
}

void MobileGameUserCache::RemoveAccount(const std::string& uuid) const {
  const std::string text = AccountList();
  // With no list there is nothing to do; an unparsable list is deleted, an array loses its first
  // entry for the uuid, and a single object is deleted when it holds the uuid.
  if (text.empty()) return;
  Json::Value list;
  if (!ParseJsonText(text, list)) {
    DeleteFileW(AccountListFile().c_str());
  } else if (list.isArray()) {
    for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
      if (!HoldsUuid(list[i], uuid)) continue;
      Json::Value removed;
      list.removeIndex(i, &removed);
      WriteAccountList(list);
      return;
    }
  } else if (HoldsUuid(list, uuid)) {
    DeleteFileW(AccountListFile().c_str());
  }
}

void MobileGameUserCache::Clear(const std::string& uuid) const {
  RemoveAccount(uuid);
  // The legacy flat record is deleted for any uuid, the uuid's folder only when IsPageFileId
  // accepts it.
  DeleteFileW(UserFile("").c_str());
  if (IsPageFileId(uuid)) RemoveDirectoryTree(folder_ + AnsiToWide(uuid), true);
}

std::string MobileGameUserCache::AccountList() const {
  std::string text;
  if (!ReadMobileGameFile(AccountListFile(), text)) return "";
  // Any bytes from the first NUL onward are cut off.
  return text.substr(0, text.find('\0'));
}

std::string MobileGameUserCache::LastUuid() const {
  // Example: [{"uuid":"a","logints":5},{"uuid":"b","logints":9}] gives b. Entries missing either
  // field, or with logints 0 or less, are skipped, and a tie keeps the earlier entry; a single
  // object gives its uuid whatever its logints.
  Json::Value list;
  if (!ParseJsonText(AccountList(), list)) return "";
  if (list.isObject()) return JsonTextOrEmpty(JsonMember(list, "uuid"));
  if (!list.isArray()) return "";
  std::string last;
  int64_t latest = 0;
  for (const Json::Value& entry : list) {
    std::string uuid;
    int64_t loginTs = 0;
    if (!CopyJsonString(entry, "uuid", uuid) || !JsonInt64(JsonMember(entry, "logints"), loginTs)) continue;
    if (loginTs <= latest) continue;
    latest = loginTs;
    last = uuid;
  }
  return last;
}

bool MobileGameUserCache::ReadSession(const std::string& uuid, const std::string& deviceId, bool opIdsNeeded,
                                      MobileGameCachedSession& out) const {
  std::string text;
  Json::Value cache;
  if (!ReadUser(uuid, text) || !ParseJsonObject(text, cache)) return false;
  std::string cachedDevice;
  // A record with no device_id passes; one that names another device fails.
  if (CopyJsonString(cache, "device_id", cachedDevice) && cachedDevice != deviceId) return false;
  if (opIdsNeeded) {
    std::string opId;
    std::string opGameId;
    if (!CopyJsonString(cache, "qrmobile_opid", opId) || opId.empty() ||
        !CopyJsonString(cache, "qrmobile_opgameid", opGameId) || opGameId.empty()) {
      return false;
    }
  }
  CopyJsonString(cache, "sessionId", out.sessionId);
  CopyJsonString(cache, "sessionKey", out.sessionKey);
  MaskInLog(out.sessionKey);
  CopyJsonString(cache, "sequence", out.sequence);
  return true;
}

}  // namespace GAMELAUNCHER
