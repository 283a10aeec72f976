/*
 * Reads the instance settings from res/data/event beside the executable: an sguid plus how many
 * copies may run at once. Up to 511 bytes are read as text. If that text parses as a JSON object,
 * its sguid, appnum and appmax members override the defaults; otherwise the raw text itself stays
 * as the sguid.
 */
#include "core/base/guard/instance_settings.h"

#include <cstdint>

#include <json/value.h>

#include "core/base/json/json_text.h"
#include "support/files/file_reading.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr int kMostBytesRead = 511;
constexpr int kMostSeveral = 5;
constexpr int kAppMaxLimit = 100;

int32_t WholeMember(const Json::Value& object, const char* key) {
  int32_t value = 0;
  // A missing member, or one that is not a 32-bit integer, counts as 0.
  return JsonInt32(object[key], value) ? value : 0;
}

}  // namespace

InstanceSettings ReadInstanceSettings(const std::wstring& exeDir) {
  InstanceSettings settings;
  char buffer[kMostBytesRead + 1] = {};
  if (ReadFileToBuffer(exeDir + L"res/data/event", buffer, kMostBytesRead, L"r") <= 0) return settings;
  const std::string text(buffer);
  settings.sguid = Utf8ToWide(text);
  Json::Value root;
  if (!ParseJsonObject(text, root)) return settings;
  std::string sguid;
  if (CopyJsonString(root, "sguid", sguid)) settings.sguid = Utf8ToWide(sguid);
  const int32_t appnum = WholeMember(root, "appnum");
  settings.limit = appnum;
  // For example, appnum 3 gives limit 3 with several allowed, while appnum 0 or 9 leaves several
  // not allowed even though limit still holds that number.
  settings.severalAllowed = appnum >= 1 && appnum <= kMostSeveral;
  // Any positive appmax overrides appnum; for example, appnum 2 with appmax 1 gives limit 100.
  if (WholeMember(root, "appmax") > 0) {
    settings.severalAllowed = true;
    settings.limit = kAppMaxLimit;
  }
  return settings;
}

}  // namespace GAMELAUNCHER
