/*
 * Keeps a login page's per-account records and its account list in the cache folder, reading and
 * writing them through the owner-only file helpers and the record cipher. Every id that reaches a
 * path is first checked by IsPageFileId, and an account's folder is made and then confirmed to be
 * a real folder before a record goes in. The list is parsed anew on each call and rewritten whole.
 * Reading with an empty uuid moves the older root record into its owner's folder and lists that
 * owner.
 */
#include "channels/shared/page_login/page_account_cache.h"

#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

#include "channels/shared/page_login/owner_only_file.h"
#include "channels/shared/page_login/page_file_id.h"
#include "channels/shared/page_login/page_record_cipher.h"
#include "core/base/json/json_text.h"
#include "support/log/log_secrets.h"

namespace GAMELAUNCHER {
namespace {

// The older layout's game files, deleted from the folder's root once an older record has parsed
// and named a usable owner.
const char* const kOlderGameFiles[] = {"BATCH_ROLES", "SERVERLIST", "REC_SERVERLIST", "ROLELIST", "LAST_ROLE"};

void EnsureFolder(const std::string& path) {
  // Errors are dropped here; a folder that could not be made shows up in the check or write that
  // follows.
  std::error_code ignored;
  std::filesystem::create_directories(path, ignored);
}

// An account's folder made when missing; false when a link (or anything but a folder) stands
// there, which would lead its record elsewhere.
bool EnsureAccountFolder(const std::string& path) {
  EnsureFolder(path);
  std::error_code error;
  // symlink_status does not follow a link, so a link to a folder, a file or an unreadable path all
  // give false.
  return std::filesystem::is_directory(std::filesystem::symlink_status(path, error));
}

// The one-line text of a record: the compact form without its line feed.
std::string OneLine(const Json::Value& value) {
  std::string text = WriteCompactJson(value);
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

Json::Value NewAccountEntry(const std::string& uuid, const std::string& username, int64_t loginTs) {
  Json::Value entry(Json::objectValue);
  entry["uuid"] = uuid;
  entry["username"] = username;
  entry["logints"] = static_cast<Json::Int64>(loginTs);
  return entry;
}

void UpdateAccountEntry(Json::Value& entry, const std::string& username, int64_t loginTs) {
  // An empty name keeps the one already held, as the migration passes none.
  if (!username.empty()) entry["username"] = username;
  entry["logints"] = static_cast<Json::Int64>(loginTs);
}

bool HasUuid(const Json::Value& entry, const std::string& uuid) {
  std::string held;
  // An entry without a string uuid never matches.
  return CopyJsonString(entry, "uuid", held) && held == uuid;
}

}  // namespace

// The key is kept as a pointer, so its text must outlive the cache.
PageAccountCache::PageAccountCache(std::string cacheFolder, const char* key, PageAccountListStyle listStyle)
    : cacheFolder_(std::move(cacheFolder)), key_(key), listStyle_(listStyle) {}

std::string PageAccountCache::ReadRecord(const std::string& uuid) const {
  DV_CHECK_ONE_THREAD(thread_, "PageAccountCache");
  if (uuid.empty()) {
    const std::string text = DecipherPageRecord(key_, ReadCacheFileOrEmpty(OlderRecordPath()));
    // Only text that deciphered is migrated; it is returned even when the move fails.
    if (!text.empty()) MigrateOlderRecord(text);
    return text;
  }
  if (!IsPageFileId(uuid)) return "";
  return DecipherPageRecord(key_, ReadCacheFileOrEmpty(RecordPath(uuid)));
}

void PageAccountCache::MigrateOlderRecord(const std::string& text) const {
  Json::Value record;
  std::string owner;
  // A record that is no object or names no usable uuid stays where it is, and the older game files
  // stay with it.
  if (!ParseJsonObject(text, record) || !CopyJsonString(record, "uuid", owner) || !IsPageFileId(owner)) return;
  // The record moves only into a real folder; once moved, its owner is listed with the current
  // time, keeping any name it had.
  if (EnsureAccountFolder(cacheFolder_ + owner) && std::rename(OlderRecordPath().c_str(), RecordPath(owner).c_str()) == 0) {
    RememberAccount(owner, "", static_cast<int64_t>(std::time(nullptr)));
  }
  // The older game files go whether or not the record could be moved.
  for (const char* name : kOlderGameFiles) std::remove((cacheFolder_ + name).c_str());
}

bool PageAccountCache::ReadDeviceRecord(const std::string& uuid, const std::string& deviceId,
                                        Json::Value& record) const {
  DV_CHECK_ONE_THREAD(thread_, "PageAccountCache");
  Json::Value read;
  if (!ParseJsonObject(ReadRecord(uuid), read)) return false;
  std::string madeOn;
  // A record naming another device_id is refused; one naming none is taken as this device's.
  if (CopyJsonString(read, "device_id", madeOn) && madeOn != deviceId) return false;
  record = std::move(read);
  return true;
}

bool PageAccountCache::WriteRecord(const std::string& uuid, const Json::Value& record) const {
  DV_CHECK_ONE_THREAD(thread_, "PageAccountCache");
  if (!IsPageFileId(uuid)) return false;
  const std::string cipher = EncipherPageRecord(key_, OneLine(record));
  // A cipher past the read limit would be refused by DecipherPageRecord, so it is not written.
  if (cipher.empty() || cipher.size() > kMaxPageRecordBytes) return false;
  // False when a link or file stands where the account's folder must be.
  return EnsureAccountFolder(cacheFolder_ + uuid) && WriteOwnerOnlyFile(RecordPath(uuid), cipher);
}

void PageAccountCache::WriteAccountList(const Json::Value& list) const {
  WriteOwnerOnlyFile(AccountListPath(),
                     listStyle_ == PageAccountListStyle::kTabs ? WriteTabStyledJson(list) : WriteStyledJson(list));
}

void PageAccountCache::RememberAccount(const std::string& uuid, const std::string& username, int64_t loginTs) const {
  DV_CHECK_ONE_THREAD(thread_, "PageAccountCache");
  if (!IsPageFileId(uuid)) return;
  // The list lives in the cache folder itself, which may not exist yet.
  EnsureFolder(cacheFolder_);
  Json::Value list;
  // A missing or unparsable list, or one that is neither array nor object, is replaced by a new
  // one-entry array.
  if (ParseJsonText(AccountList(), list)) {
    if (list.isArray()) {
      for (Json::Value& entry : list) {
        // Only the first entry with this uuid is updated.
        if (!HasUuid(entry, uuid)) continue;
        UpdateAccountEntry(entry, username, loginTs);
        return WriteAccountList(list);
      }
      list.append(NewAccountEntry(uuid, username, loginTs));
      return WriteAccountList(list);
    }
    if (list.isObject()) {
      if (HasUuid(list, uuid)) {
        UpdateAccountEntry(list, username, loginTs);
        return WriteAccountList(list);
      }
      // A single entry of another account becomes an array: {"uuid":"a"} and uuid b give
      // [{"uuid":"a"}, b's new entry].
      Json::Value both(Json::arrayValue);
      both.append(list);
      both.append(NewAccountEntry(uuid, username, loginTs));
      return WriteAccountList(both);
    }
  }
  Json::Value one(Json::arrayValue);
  one.append(NewAccountEntry(uuid, username, loginTs));
  WriteAccountList(one);
}

void PageAccountCache::ForgetAccount(const std::string& uuid) const {
  DV_CHECK_ONE_THREAD(thread_, "PageAccountCache");
  if (!IsPageFileId(uuid)) return;
  const std::string text = AccountList();
  if (text.empty()) return;
  Json::Value list;
  // An unparsable list is deleted as a whole.
  if (!ParseJsonText(text, list)) {
    std::remove(AccountListPath().c_str());
    return;
  }
  if (list.isObject()) {
    // A single-object list is deleted only when it is this account's.
    if (HasUuid(list, uuid)) std::remove(AccountListPath().c_str());
    return;
  }
  if (!list.isArray()) return;
  for (Json::ArrayIndex i = 0; i < list.size(); ++i) {
    // Only the first matching entry goes; the loop returns after rewriting the list.
    if (!HasUuid(list[i], uuid)) continue;
    Json::Value removed;
    list.removeIndex(i, &removed);
    WriteAccountList(list);
    return;
  }
}

std::string PageAccountCache::AccountList() const {
  DV_CHECK_ONE_THREAD(thread_, "PageAccountCache");
  const std::string text = ReadCacheFileOrEmpty(AccountListPath());
  // The text is cut at the first zero byte, so a list followed by zero bytes still parses.
  return text.substr(0, text.find('\0'));
}

std::string PageAccountCache::LastAccount() const {
  DV_CHECK_ONE_THREAD(thread_, "PageAccountCache");
  Json::Value list;
  if (!ParseJsonText(AccountList(), list)) return "";
  // A single entry object gives its uuid whatever its logints.
  if (list.isObject()) return JsonTextOrEmpty(JsonMember(list, "uuid"));
  if (!list.isArray()) return "";
  std::string latest;
  int64_t latestTime = 0;
  for (const Json::Value& entry : list) {
    std::string uuid;
    int64_t time = 0;
    // Entries without a string uuid or an integer logints are skipped.
    if (!CopyJsonString(entry, "uuid", uuid) || !JsonInt64(JsonMember(entry, "logints"), time)) continue;
    // Strictly greater keeps the first of equal times and never picks one at or below 0: logints
    // 5, 9, 9 picks the first 9.
    if (time <= latestTime) continue;
    latestTime = time;
    latest = uuid;
  }
  return latest;
}

void PageAccountCache::Clear(const std::string& uuid) const {
  DV_CHECK_ONE_THREAD(thread_, "PageAccountCache");
  if (!IsPageFileId(uuid)) return;
  // The list entry goes first, then the older root record whichever account it holds, then the
  // account's folder.
  ForgetAccount(uuid);
  std::remove(OlderRecordPath().c_str());
  RemoveAccountFolder(uuid);
}

std::string PageAccountCache::ReadFolderRecord(const std::string& name) const {
  DV_CHECK_ONE_THREAD(thread_, "PageAccountCache");
  return DecipherPageRecord(key_, ReadCacheFileOrEmpty(cacheFolder_ + name));
}

bool PageAccountCache::WriteFolderRecord(const std::string& name, const std::string& text) const {
  DV_CHECK_ONE_THREAD(thread_, "PageAccountCache");
  const std::string cipher = EncipherPageRecord(key_, text);
  // Same limit as WriteRecord, so the record can be read back.
  if (cipher.empty() || cipher.size() > kMaxPageRecordBytes) return false;
  EnsureFolder(cacheFolder_);
  return WriteOwnerOnlyFile(cacheFolder_ + name, cipher);
}

void PageAccountCache::RemoveAccountFolder(const std::string& uuid) const {
  DV_CHECK_ONE_THREAD(thread_, "PageAccountCache");
  if (!IsPageFileId(uuid)) return;
  std::error_code ignored;
  // remove_all takes the folder with all it holds and does not follow links; errors are ignored.
  std::filesystem::remove_all(cacheFolder_ + uuid, ignored);
}

PageCachedSession CachedSessionOf(const Json::Value& record) {
  PageCachedSession session;
  CopyJsonString(record, "sessionId", session.sessionId);
  CopyJsonString(record, "sessionKey", session.sessionKey);
  // Masked after the copy, so the returned key keeps its real value.
  MaskInLog(session.sessionKey);
  CopyJsonString(record, "sequence", session.sequence);
  return session;
}

}  // namespace GAMELAUNCHER
