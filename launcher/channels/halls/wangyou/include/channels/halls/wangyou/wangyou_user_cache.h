// The WangYou channel's files for the quick login of returning players, in the folder "cache/"
// beside the executable: the account list (plain JSON, USER_INFO_ACCOUNTDATA), one enciphered
// session record per account (<uuid>/USER_INFO), and the auto-login switch in hardConfig.ini
// ([LoginInfo] autoLogin) of the work folder.
//
// Account ids come from the server and name folders: only [A-Za-z0-9_-]{1,64} is ever used as a
// path, anything else reads nothing, writes nothing and deletes nothing. Files are read whole (a
// file past the cache files' limit is corrupt) and written for the owner only (0600) as new files
// renamed over the old ones; a link where an account's folder must be is refused.
//
// Threads: no lock of its own; the channel state calls it from the UI thread only.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

// The fields of one session record.
struct WangYouSession {
  std::string sessionId;
  std::string sessionKey;
  std::string uuid;
  std::string token;
  std::string sequence;
};

class WangYouUserCache {
 public:
  // cacheFolder: the native path of the folder, with its trailing "/"; settingsFile: hardConfig.ini
  // of the work folder; deviceId: this machine's, written into each record and checked on reading.
  WangYouUserCache(std::string cacheFolder, std::wstring settingsFile, std::string deviceId);

  // The deciphered record of the account; "" when there is none. An empty uuid reads the older
  // single-account record and moves it into its account's folder.
  std::string ReadUserInfo(const std::string& uuid) const;
  // The record of session.uuid, with this device's id; false when nothing was written.
  bool WriteUserInfo(const WangYouSession& session) const;
  // sessionId, sessionKey and sequence of a record made on this device; all empty otherwise.
  WangYouSession ReadSession(const std::string& uuid) const;
  // Adds the account to the list or updates its time (and its user name when one is given).
  void RememberAccount(const std::string& uuid, const std::string& username, int64_t loginTs) const;
  // The account with the latest login time; "" when there is none.
  std::string ReadAccountList() const;
  void ForgetAccount(const std::string& uuid) const;
  // ForgetAccount, the older record, and the account's folder.
  void DeleteUserCache(const std::string& uuid) const;
  // False only for an autoLogin of exactly "no"; a missing file counts as on.
  bool IsAutoLogin() const;
  // Written only into an existing hardConfig.ini.
  void SetAutoLogin(bool on) const;

 private:
  std::string AccountListPath() const { return cacheFolder_ + "USER_INFO_ACCOUNTDATA"; }
  std::string OlderRecordPath() const { return cacheFolder_ + "USER_INFO"; }
  std::string RecordPath(const std::string& uuid) const { return cacheFolder_ + uuid + "/USER_INFO"; }
  // Moves the older record into the folder of the account it holds.
  void MigrateOlderRecord(const std::string& text) const;

  const std::string cacheFolder_;
  const std::wstring settingsFile_;
  const std::string deviceId_;
};

}  // namespace GAMELAUNCHER
