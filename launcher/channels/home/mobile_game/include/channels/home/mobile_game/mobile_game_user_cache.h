// The mobile-game accounts kept on this machine, under the executable's "cache" folder:
// - "<uuid>\USER_INFO": the account's session, enciphered (AES-128-CBC, zero-filled), one JSON
//   object of strings;
// - "USER_INFO_ACCOUNTDATA": the list of accounts that logged in here, plain styled JSON, an array
//   of {"uuid", "username", "logints"} (a single entry object is read too);
// - "USER_INFO" and five list files directly in the folder: the old single-account layout, moved
//   into the account's folder when it is read.
// A uuid names a folder only when IsPageFileId holds; other uuids have no cache.
//
// Threads: one at a time; the channel calls it from its request worker and its UI thread in turn.
#pragma once

#include <ctime>
#include <string>

#include <json/value.h>

namespace GAMELAUNCHER {

// The session values the re-login reads from an account's cache.
struct MobileGameCachedSession {
  std::string sessionId;
  std::string sessionKey;
  std::string sequence;
};

class MobileGameUserCache {
 public:
  // cacheFolder with its trailing separator.
  explicit MobileGameUserCache(std::wstring cacheFolder);

  // The account's deciphered cache; with an empty uuid the old single-account file, which it
  // then moves into its account's folder. False when nothing was read.
  bool ReadUser(const std::string& uuid, std::string& text) const;
  // Writes the account's record (created folder included); false when the uuid names no folder
  // or the file cannot be written.
  bool WriteUser(const std::string& uuid, const Json::Value& record) const;
  // Sets the account's "logints" (and a non-empty "username") in the list, adding it when missing.
  void UpdateAccount(const std::string& uuid, const std::string& username, std::time_t loginTs) const;
  void RemoveAccount(const std::string& uuid) const;
  // The account's entry and folder, and the old single-account file.
  void Clear(const std::string& uuid) const;
  // The list as read; "" when there is none.
  std::string AccountList() const;
  // The uuid with the greatest "logints" above 0 (the first of equal ones); "" when none.
  std::string LastUuid() const;
  // The account's cached session, when it was written on this device (and, when opIdsNeeded, holds
  // both QR op ids); false leaves out unchanged.
  bool ReadSession(const std::string& uuid, const std::string& deviceId, bool opIdsNeeded,
                   MobileGameCachedSession& out) const;

 private:
  std::wstring UserFile(const std::string& uuid) const;
  std::wstring AccountListFile() const;
  void WriteAccountList(const Json::Value& list) const;
  void MigrateOldUser(const std::string& text) const;

  const std::wstring folder_;
};

}  // namespace GAMELAUNCHER
