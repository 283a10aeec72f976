/*
 * Reads a window's look and links from a JSON file into a WndConfig. ReadWndConfigFile loads up to
 * 4096 bytes, parses them as an object and hands it to ApplyWndConfig. That function copies only
 * members that are present and usable, so config keeps its earlier values for the rest. The
 * WndConfigKeys flags decide whether visibility, the two link URLs with their button rectangles,
 * and the login page are read at all.
 */
#include "core/base/records/wnd_config_reader.h"

#include <vector>

#include "core/base/json/json_text.h"
#include "support/files/file_reading.h"
#include "support/text/number_parse.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr int kMaxFileBytes = 4096;

// Leaves out untouched when the key is missing or is not a string.
void CopyWide(const Json::Value& object, const char* key, std::wstring& out) {
  std::string text;
  if (CopyJsonString(object, key, text)) out = Utf8ToWide(text);
}

void CopyRect(const Json::Value& object, const char* key, RECT& out) {
  std::string text;
  if (CopyJsonString(object, key, text)) out = ParseRect(text);
}

}  // namespace

void ApplyWndConfig(const Json::Value& object, const WndConfigKeys& keys, WndConfig& config) {
  // A root that is not an object changes nothing.
  if (!object.isObject()) return;
  if (keys.visible) {
    int32_t visible = 0;
    // Any nonzero value becomes 1: 5 gives 1 and 0 gives 0.
    if (JsonInt32(JsonMember(object, "wnd_visible"), visible)) config.wnd_visible = visible != 0 ? 1 : 0;
  }
  CopyWide(object, "wnd_title", config.wnd_title);
  CopyWide(object, "progress_bg_color", config.progress_bg_color);
  CopyWide(object, "progress_fg1_color", config.progress_fg1_color);
  CopyWide(object, "progress_fg2_color", config.progress_fg2_color);
  CopyRect(object, "wnd_rc", config.wnd_rc);
  CopyRect(object, "wnd_close_rc", config.wnd_close_rc);
  CopyRect(object, "wnd_mini_rc", config.wnd_mini_rc);
  if (keys.links) {
    CopyJsonString(object, "service_url", config.service_url);
    CopyJsonString(object, "join_url", config.join_url);
    CopyRect(object, "wnd_btn_service_rc", config.wnd_btn_service_rc);
    CopyRect(object, "wnd_btn_joinqq_rc", config.wnd_btn_joinqq_rc);
  }
  if (keys.loginPage) CopyJsonString(object, "login_page_url", config.login_page_url);
}

bool ReadWndConfigFile(const std::wstring& path, const WndConfigKeys& keys, WndConfig& config) {
  std::vector<char> buffer(kMaxFileBytes, 0);
  const int read = ReadFileToBuffer(path, buffer.data(), kMaxFileBytes, L"r");
  // An empty or unreadable file returns false with config unchanged.
  if (read <= 0) return false;
  Json::Value root;
  // Only the bytes actually read are parsed, not the zero-filled rest of the buffer. Text that is
  // not an object returns false before anything is applied.
  if (!ParseJsonObject(std::string_view(buffer.data(), static_cast<size_t>(read)), root)) return false;
  ApplyWndConfig(root, keys, config);
  return true;
}

}  // namespace GAMELAUNCHER
