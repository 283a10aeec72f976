#include "channels/home/kovex/kovex_user_cache.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "channels/home/kovex/kovex_settings.h"
#include "channels/page_login/owner_only_file.h"
#include "channels/page_login/page_file_id.h"
#include "core/base/json/json_text.h"
#include "posix/file_reading.h"
#include "support/crypto/aes_cipher.h"

namespace GAMELAUNCHER {
namespace {

// A record is a few hundred bytes; a larger file is no record of ours.
constexpr std::size_t kMaxRecordBytes = 64 * 1024;

std::string Decipher(const std::string& bytes) {
  if (bytes.empty() || bytes.size() > kMaxRecordBytes) return "";
  std::vector<char> plain(bytes.size());
  const int length = AesDecrypt(kKovexCacheKey, bytes.data(), static_cast<int>(bytes.size()), plain.data(), false);
  if (length <= 0) return "";
  std::string text(plain.data(), static_cast<std::size_t>(length));
  // The cipher fills the last block with zero bytes.
  while (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

std::string Encipher(const std::string& text) {
  std::vector<char> cipher(text.size() + 16);
  const int length = AesEncrypt(kKovexCacheKey, text.data(), static_cast<int>(text.size()), cipher.data(), false);
  if (length <= 0) return "";
  return std::string(cipher.data(), static_cast<std::size_t>(length));
}

}  // namespace

KovexUserCache::KovexUserCache(std::string cacheFolder, std::string deviceId)
    : cacheFolder_(std::move(cacheFolder)), deviceId_(std::move(deviceId)) {}

bool KovexUserCache::Write(const std::string& username, const std::string& password, int64_t now) const {
  Json::Value record(Json::objectValue);
  record["device_id"] = deviceId_;
  record["password"] = password;
  record["savetime"] = static_cast<Json::Int64>(now);
  record["username"] = username;
  const std::string cipher = Encipher(WriteTabStyledJson(record));
  if (cipher.empty() || cipher.size() > kMaxRecordBytes) return false;
  std::error_code ignored;
  std::filesystem::create_directories(cacheFolder_, ignored);
  return WriteOwnerOnlyFile(RecordPath(), cipher);
}

std::string KovexUserCache::Read() const {
  std::string bytes;
  if (!posix::ReadWholeFile(RecordPath(), bytes)) return "";
  const std::string text = Decipher(bytes);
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
