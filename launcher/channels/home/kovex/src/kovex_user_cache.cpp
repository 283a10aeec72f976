#include "channels/home/kovex/kovex_user_cache.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>

#include "channels/home/kovex/kovex_settings.h"
#include "channels/page_login/owner_only_file.h"
#include "channels/page_login/page_file_id.h"
#include "channels/page_login/page_record_cipher.h"
#include "core/base/json/json_text.h"

namespace GAMELAUNCHER {

KovexUserCache::KovexUserCache(std::string cacheFolder, std::string deviceId)
    : cacheFolder_(std::move(cacheFolder)), deviceId_(std::move(deviceId)) {}

bool KovexUserCache::Write(const std::string& username, const std::string& password, int64_t now) const {
  Json::Value record(Json::objectValue);
  record["device_id"] = deviceId_;
  record["password"] = password;
  record["savetime"] = static_cast<Json::Int64>(now);
  record["username"] = username;
  const std::string cipher = EncipherPageRecord(kKovexCacheKey, WriteTabStyledJson(record));
  if (cipher.empty() || cipher.size() > kMaxPageRecordBytes) return false;
  std::error_code ignored;
  std::filesystem::create_directories(cacheFolder_, ignored);
  return WriteOwnerOnlyFile(RecordPath(), cipher);
}

std::string KovexUserCache::Read() const {
  const std::string text = DecipherPageRecord(kKovexCacheKey, ReadCacheFileOrEmpty(RecordPath()));
  Json::Value record;
  std::string deviceId;
  if (!ParseJsonObject(text, record) || !CopyJsonString(record, "device_id", deviceId) || deviceId != deviceId_) {
    return "";
  }
  return text;
}

void KovexUserCache::Clear(const std::string& userId) const {
  std::remove(RecordPath().c_str());
  if (!IsPageFileId(userId)) return;
  std::error_code ignored;
  std::filesystem::remove_all(cacheFolder_ + userId, ignored);
}

}  // namespace GAMELAUNCHER
