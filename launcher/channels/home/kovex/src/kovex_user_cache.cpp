/*
 * Writes, reads and removes the KOVEX auto-login record through PageAccountCache, under the
 * channel's cache key.
 */
#include "channels/home/kovex/kovex_user_cache.h"

#include <cstdio>
#include <utility>

#include "channels/home/kovex/kovex_settings.h"
#include "core/base/json/json_text.h"

namespace GAMELAUNCHER {

KovexUserCache::KovexUserCache(std::string cacheFolder, std::string deviceId)
    : cache_(std::move(cacheFolder), kKovexCacheKey), deviceId_(std::move(deviceId)) {}

bool KovexUserCache::Write(const std::string& username, const std::string& password, int64_t now) const {
  Json::Value record(Json::objectValue);
  record["device_id"] = deviceId_;
  record["password"] = password;
  // savetime holds the write's Unix seconds as a Json::Int64.
  record["savetime"] = static_cast<Json::Int64>(now);
  record["username"] = username;
  return cache_.WriteFolderRecord(kRecordName, WriteTabStyledJson(record));
}

std::string KovexUserCache::Read() const {
  const std::string text = cache_.ReadFolderRecord(kRecordName);
  Json::Value record;
  std::string deviceId;
  // A missing record, a non-object, a missing "device_id" or another device's id all give "". A
  // match returns the whole text, savetime and device_id included.
  if (!ParseJsonObject(text, record) || !CopyJsonString(record, "device_id", deviceId) || deviceId != deviceId_) {
    return "";
  }
  return text;
}

void KovexUserCache::Clear(const std::string& userId) const {
  // The result of std::remove is ignored, so a missing record is not a failure.
  std::remove(RecordPath().c_str());
  cache_.RemoveAccountFolder(userId);
}

}  // namespace GAMELAUNCHER
