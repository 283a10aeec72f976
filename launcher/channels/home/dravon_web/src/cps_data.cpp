/*
 * Reads and writes the CPS values in an INI file under the executable's directory, converting each
 * value between UTF-8 and UTF-16. It also builds the values from the hall's CPS JSON text, where a
 * local copy replaces the caller's data only when the text is a JSON object with a string
 * channel_id.
 */
#include "channels/home/dravon_web/cps_data.h"

#include <json/value.h>

#include "core/base/json/json_text.h"
#include "support/text/text_conversion.h"
#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kCpsFile[] = L"res/data/cpschanneldata";
constexpr wchar_t kCpsSection[] = L"CPSData";
// A stored value longer than this buffer comes back cut to fit, as GetPrivateProfileStringW
// truncates.
constexpr DWORD kCpsValueChars = 512;

std::string ReadValue(const std::wstring& path, const wchar_t* key) {
  wchar_t value[kCpsValueChars] = {};
  GetPrivateProfileStringW(kCpsSection, key, L"", value, kCpsValueChars, path.c_str());
  return WideToUtf8(value);
}

void WriteValue(const std::wstring& path, const wchar_t* key, const std::string& value) {
  WritePrivateProfileStringW(kCpsSection, key, Utf8ToWide(value).c_str(), path.c_str());
}

}  // namespace

CpsData ReadCpsData(const std::wstring& exeDir) {
  const std::wstring path = exeDir + kCpsFile;
  return CpsData{ReadValue(path, L"channel_id"), ReadValue(path, L"q"), ReadValue(path, L"origin_ad_ext")};
}

void SaveCpsData(const std::wstring& exeDir, const CpsData& data) {
  const std::wstring path = exeDir + kCpsFile;
  WriteValue(path, L"channel_id", data.channelId);
  WriteValue(path, L"q", data.q);
  WriteValue(path, L"origin_ad_ext", data.originAdExt);
}

bool ParseCpsText(const std::string& text, CpsData& data) {
  Json::Value root;
  if (!ParseJsonObject(text, root)) return false;
  CpsData parsed;
  // q is optional: when it is absent it stays empty and parsing goes on.
  CopyJsonString(root, "q", parsed.q);
  if (!CopyJsonString(root, "channel_id", parsed.channelId)) return false;
  parsed.originAdExt = text;
  // The caller's data is only touched once every check has passed.
  data = parsed;
  return true;
}

}  // namespace GAMELAUNCHER
