// The accounts a login page keeps on this machine for the quick login of returning players, in the
// folder "cache/" beside the executable:
// - "<uuid>/USER_INFO": the account's record, one JSON object enciphered with the channel's key;
// - "USER_INFO_ACCOUNTDATA": the list of accounts that logged in here, plain styled JSON, an array
//   of {"uuid", "username", "logints"} (a single entry object is read too);
// - "USER_INFO" and five game files directly in the folder: the older single-account layout, moved
//   into the account's folder when it is read.
//
// Account ids come from the server and name folders: only ids IsPageFileId takes are ever used as
// a path; any other reads nothing, writes nothing and deletes nothing. Files are read whole (a file
// past the cache files' limit is corrupt) and written for the owner only as new files renamed over
// the old ones; a link where an account's folder must be is refused.
//
// Threads: no lock of its own; a channel calls it from one thread at a time. Builds with thread
// checks stop at a call while another thread is inside one.
#pragma once

#include <cstdint>
#include <string>

#include <json/value.h>

#include "support/threads/thread_affinity.h"

namespace GAMELAUNCHER {

// How the account list is written: tab-indented, or indented by three blanks.
enum class PageAccountListStyle { kTabs, kThreeBlanks };

// The session values a quick login reads from an account's record.
struct PageCachedSession {
  std::string sessionId;
  std::string sessionKey;
  std::string sequence;
};

class PageAccountCache {
 public:
  // cacheFolder: the native path of the folder, with its trailing "/"; key: the channel's record
  // cipher key.
  PageAccountCache(std::string cacheFolder, const char* key,
                   PageAccountListStyle listStyle = PageAccountListStyle::kTabs);

  // The deciphered record of the account; "" when there is none. An empty uuid reads the older
  // single-account record and moves it into its account's folder.
  std::string ReadRecord(const std::string& uuid) const;
  // The record, when it was made on this device (one that names no device counts as this one's).
  bool ReadDeviceRecord(const std::string& uuid, const std::string& deviceId, Json::Value& record) const;
  // Writes the account's record (its folder made when missing); false when nothing was written.
  bool WriteRecord(const std::string& uuid, const Json::Value& record) const;

  // Sets the account's "logints" (and a non-empty "username") in the list, adding it when missing.
  void RememberAccount(const std::string& uuid, const std::string& username, int64_t loginTs) const;
  void ForgetAccount(const std::string& uuid) const;
  // The list as read; "" when there is none.
  std::string AccountList() const;
  // The account with the greatest "logints" above 0 (the first of equal ones); "" when none.
  std::string LastAccount() const;
  // ForgetAccount, the older record and the account's folder.
  void Clear(const std::string& uuid) const;

  // A record of the cache folder itself under its name; "" when there is none.
  std::string ReadFolderRecord(const std::string& name) const;
  // Writes such a record (the cache folder made when missing); false when nothing was written.
  bool WriteFolderRecord(const std::string& name, const std::string& text) const;
  // The folder of the account's own files, when the id may name one.
  void RemoveAccountFolder(const std::string& uuid) const;

  const std::string& folder() const { return cacheFolder_; }

 private:
  std::string AccountListPath() const { return cacheFolder_ + "USER_INFO_ACCOUNTDATA"; }
  std::string OlderRecordPath() const { return cacheFolder_ + "USER_INFO"; }
  std::string RecordPath(const std::string& uuid) const { return cacheFolder_ + uuid + "/USER_INFO"; }
  void WriteAccountList(const Json::Value& list) const;
  // Moves the older record into the folder of the account it holds.
  void MigrateOlderRecord(const std::string& text) const;

  const std::string cacheFolder_;
  const char* const key_;
  const PageAccountListStyle listStyle_;
  const ThreadAffinity thread_{ThreadAffinity::kBindOnFirstUse};
};

// The session values of a record; the key is masked in the log from then on.
PageCachedSession CachedSessionOf(const Json::Value& record);

}  // namespace GAMELAUNCHER
