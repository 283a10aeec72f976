// The KOVEX user cache for automatic login: "USER_INFO_DATA" in the folder "cache/" beside the
// executable, the enciphered JSON {"device_id", "password", "savetime", "username"} in raw
// cipher bytes, as long as its text (zero-filled to the cipher's block). The file is written for
// the owner only (0600) and read whole; a record made on another device reads as none.
//
// The user id names the folder of the user's own files, which the cache removes with it: only an
// id of [A-Za-z0-9_-]{1,64} is ever used as a path.
//
// Threads: no lock of its own; the channel state calls it from the UI thread only.
#pragma once

#include <cstdint>
#include <string>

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

  std::string RecordPath() const { return cacheFolder_ + "USER_INFO_DATA"; }

 private:
  const std::string cacheFolder_;
  const std::string deviceId_;
};

}  // namespace GAMELAUNCHER
