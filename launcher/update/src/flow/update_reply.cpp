/*
 * Turns the version-query JSON into an UpdateInfo. The reply must be an object whose code is the
 * integer 0. Its data object gives the ids, the versions, the full package, the sub-packages and
 * the increments; the versions are checked as path-safe and then the remote sizes are asked.
 * Everything is read into a local UpdateInfo that is moved into the caller's only when usable, so
 * a refused reply leaves info untouched. The verdict stays bad reply unless it becomes bad entry
 * or usable.
 */
#include "update/flow/update_reply.h"

#include <json/value.h>

#include <charconv>
#include <cstdint>
#include <string_view>
#include <utility>

#include "core/base/json/json_text.h"
#include "support/log/launcher_log.h"

namespace GAMELAUNCHER {
namespace {

// 32 hex digits plus the two quotes.
constexpr std::size_t kQuotedMd5Length = 34;

// The build number becomes the installed ver_code, a 32-bit integer: a string of decimal digits or
// a JSON integer, kept as the decimal text of its value so that it compares with ver_code. A
// value that would not read back as itself is refused, or every start would fetch the game again.
bool ReadInteriorVersion(const Json::Value& value, std::string& out) {
  int32_t number = 0;
  if (value.isString()) {
    const std::string text = value.asString();
    const char* end = text.data() + text.size();
    const std::from_chars_result read = std::from_chars(text.data(), end, number);
    // For example, "0123" reads as 123 and is kept as "123". "12a" fails because not all of it was
    // read, "" fails, and "3000000000" overflows int32 and fails.
    if (text.empty() || read.ec != std::errc() || read.ptr != end) return false;
  } else if (!JsonInt32(value, number, WholeReals::kRefused)) {
    return false;
  }
  out = std::to_string(number);
  return true;
}

// Some replies carry the digest inside quotes.
std::string UnquoteMd5(const std::string& md5) {
  // For a 34-character value starting with a quote, the middle 32 characters are kept; the last
  // character is not checked.
  if (md5.size() == kQuotedMd5Length && md5.front() == '"') return md5.substr(1, kQuotedMd5Length - 2);
  return md5;
}

bool ReadSubPackages(const Json::Value& list, const std::string& text, UpdateInfo& info) {
  // A missing or empty list is accepted and leaves hasPackages unchanged. Non-object elements are
  // skipped but still take up an index.
  if (!list.isArray() || list.empty()) return true;
  info.hasPackages = true;
  for (Json::ArrayIndex position = 0; position < list.size(); ++position) {
    const Json::Value& element = list[position];
    if (!element.isObject()) continue;
    PackageEntry entry;
    entry.index = static_cast<int32_t>(position);
    // One entry without a url or md5 makes the whole reply a bad entry.
    if (!CopyJsonString(element, "subpackage_url", entry.url) ||
        !CopyJsonString(element, "subpackage_md5", entry.md5)) {
      WriteLog(L"request update data subpackage_files error: %S", text.c_str());
      return false;
    }
    info.subPackages.push_back(std::move(entry));
  }
  return true;
}

bool ReadIncrements(const Json::Value& list, const std::string& text, UpdateInfo& info) {
  if (!list.isArray() || list.empty()) return true;
  for (Json::ArrayIndex position = 0; position < list.size(); ++position) {
    const Json::Value& element = list[position];
    if (!element.isObject()) continue;
    PackageEntry entry;
    entry.index = static_cast<int32_t>(position);
    if (!CopyJsonString(element, "increment_url", entry.url) || !CopyJsonString(element, "increment_md5", entry.md5)) {
      WriteLog(L"request update data error: %S", text.c_str());
      return false;
    }
    // The version may be a JSON integer or text.
    if (!JsonIntegerOrText(JsonMember(element, "increment_version"), entry.version, WholeReals::kRefused)) {
      WriteLog(L"request update data no ver_code: %S", text.c_str());
      return false;
    }
    // The service lists increments oldest last; the flow applies them from the front.
    info.increments.insert(info.increments.begin(), std::move(entry));
  }
  return true;
}

bool VersionsAreSafe(const UpdateInfo& info) {
  // These versions become parts of file names in the download folder, such as the increment's
  // game_increate_ name.
  if (!IsSafeVersionText(info.externalVersion) || !IsSafeVersionText(info.interiorVersion)) return false;
  for (const PackageEntry& entry : info.increments) {
    if (!IsSafeVersionText(entry.version)) return false;
  }
  return true;
}

void AskSizes(const RemoteSizeOf& sizeOf, UpdateInfo& info) {
  // Sizes are stored as returned, even zero or negative; only positive sub-package sizes add to
  // the total.
  if (!info.fullUrl.empty()) info.fullSize = sizeOf(info.fullUrl);
  for (PackageEntry& entry : info.subPackages) {
    if (entry.url.empty()) continue;
    entry.size = sizeOf(entry.url);
    if (entry.size > 0) info.subPackageTotal += entry.size;
  }
  for (PackageEntry& entry : info.increments) {
    if (!entry.url.empty()) entry.size = sizeOf(entry.url);
  }
}

}  // namespace

std::string BuildUpdateQueryUrl(const GameConfig& config, uint32_t nowSeconds) {
  std::string url = config.updateQueryUrl;
  // A branch id takes the place of the game and operator ids.
  if (!config.branchId.empty()) {
    url += "?branch_id=" + config.branchId;
  } else {
    url += "?game_id=" + config.gameId + "&op_id=" + config.opId;
  }
  url += "&interior_version=" + std::to_string(config.verCode.load());
  url += "&v=" + std::to_string(nowSeconds);
  return url;
}

bool IsSafeVersionText(const std::string& text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Path separators, control characters and DEL are refused, and so is any "..", even in
    // "1.2..3". Empty text passes.
    if (c == '/' || c == '\\' || byte < 0x20 || byte == 0x7F) return false;
  }
  return text.find("..") == std::string::npos;
}

ReplyReading ReadUpdateReply(const std::string& text, const RemoteSizeOf& sizeOf, UpdateInfo& info) {
  ReplyReading reading;
  Json::Value parsed;
  // Unparsable text gives a bad reply with no code.
  if (!ParseJsonObject(text, parsed)) return reading;
  const Json::Value& root = parsed;
  int64_t code = 0;
  if (!JsonInt64(JsonMember(root, "code"), code, WholeReals::kRefused)) return reading;
  reading.code = std::to_string(code);
  // A nonzero code such as 5 gives a bad reply carrying "5" for the warning.
  if (code != 0) return reading;

  UpdateInfo read;
  const Json::Value& data = JsonMember(root, "data");
  // A missing or non-object data member still gives a usable reply with an empty UpdateInfo.
  if (data.isObject()) {
    CopyJsonString(data, "game_id", read.gameId);
    CopyJsonString(data, "op_id", read.opId);
    CopyJsonString(data, "external_version", read.externalVersion);
    const Json::Value& interior = JsonMember(data, "interior_version");
    // A missing or null interior_version is allowed and stays empty.
    if (!interior.isNull() && !ReadInteriorVersion(interior, read.interiorVersion)) {
      WriteLog(L"request update data bad interior_version: %S", text.c_str());
      return reading;
    }
    CopyJsonString(data, "url", read.fullUrl);
    if (CopyJsonString(data, "md5", read.fullMd5)) read.fullMd5 = UnquoteMd5(read.fullMd5);
    if (!read.fullUrl.empty()) read.hasPackages = true;
    if (!ReadSubPackages(JsonMember(data, "subpackage_files"), text, read) ||
        !ReadIncrements(JsonMember(data, "increment_files"), text, read)) {
      reading.verdict = ReplyVerdict::kBadEntry;
      return reading;
    }
    if (!VersionsAreSafe(read)) {
      WriteLog(L"request update data unsafe version: %S", text.c_str());
      return reading;
    }
    AskSizes(sizeOf, read);
  }
  info = std::move(read);
  reading.verdict = ReplyVerdict::kUsable;
  return reading;
}

}  // namespace GAMELAUNCHER
