// The KOVEX user cache for automatic login: "USER_INFO_DATA" in the login page's cache folder
// (PageAccountCache, which keeps its files, their limit and the ids that may name a folder), the
// enciphered JSON {"device_id", "password", "savetime", "username"}, as long as its text
// (zero-filled to the cipher's block). A record made on another device reads as none; the user id
// names the folder of the user's own files, which the cache removes with it.
//
// Threads: no lock of its own; the channel state calls it from the UI thread only.
#pragma once

#include <cstdint>
#include <string>

#include "channels/shared/page_login/page_account_cache.h"

namespace GAMELAUNCHER {

class KovexUserCache {
 public:
  // cacheFolder: the native path of the folder, with its trailing "/"; deviceId: this machine's.
  KovexUserCache(std::string cacheFolder, std::string deviceId);

  // The record of the credentials, made now (Unix seconds); false when nothing was written.
  bool Write(const std::string& username, const std::string& password, int64_t now) const;
  // The deciphered record ({"username", "password", ...}); "" without one made on this device.
  std::string Read() const;
  // Deletes the record, and the user's folder when the id may name one.
  void Clear(const std::string& userId) const;

  std::string RecordPath() const { return cache_.folder() + kRecordName; }

 private:
  static constexpr char kRecordName[] = "USER_INFO_DATA";

  const PageAccountCache cache_;
  const std::string deviceId_;
};

}  // namespace GAMELAUNCHER
