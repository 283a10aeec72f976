// The signed-in player between runs: the user record and the identity service's access token, in
// memory for the whole SDK and in session.dat in the SDK data folder (compact JSON, each byte XOR-ed
// with the session key of the settings header).
//
// The file is written through a temporary file renamed over it, readable by this user only
// (0600) in a folder only this user may enter (0700); a save that does not reach the disk returns
// false. A file that cannot be decoded is deleted at load.
//
// Threads: the host's threads, the init thread and the request threads use it. One mutex guards
// every operation, file work included; no operation calls another while holding it, and nothing
// here calls out.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "pelmorsdkpc/plsdk_types.h"

namespace PelmorSDKPC {

class PLSDKSession {
 public:
  static PLSDKSession& getInstance();

  // True when a non-empty token was loaded. A file that cannot be decoded is deleted.
  bool load();
  // True when the file reached the disk.
  bool save();
  void clear();

  bool isLoggedIn();
  std::string getAccessToken();
  PLSDKUserInfo getUserInfo();
  // Memory only; call save afterwards.
  void setAccessToken(const std::string& token);
  void setUserInfo(const PLSDKUserInfo& userInfo);

  // The data folder's session.dat, or the bare name when the folder is unknown.
  static std::string getSessionFilePath();
  // XOR with the session key, restarting the key at every text; its own inverse.
  static std::string encryptDecrypt(const std::string& data);

  PLSDKSession(const PLSDKSession&) = delete;
  PLSDKSession& operator=(const PLSDKSession&) = delete;

 private:
  PLSDKSession();
  ~PLSDKSession() = default;

  void emptyLocked();

  std::mutex mutex_;
  PLSDKUserInfo userInfo_;
  std::string accessToken_;
  std::map<std::string, std::string> gameAccountIds_;  // by game; nothing fills it yet
};

}  // namespace PelmorSDKPC
