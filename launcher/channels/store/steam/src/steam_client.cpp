/*
 * Checks the Steam client's app id against the configured one, and maps Steam's language names to
 * the launcher's language codes.
 */
#include "channels/store/steam/steam_client.h"

#include <cstring>

namespace GAMELAUNCHER {
namespace {

struct LanguageRow {
  const char* steamName;
  const char* code;
};

constexpr LanguageRow kSteamLanguages[] = {
    {"schinese", "zh_CN"}, {"tchinese", "zh_TW"}, {"japanese", "jp"}, {"koreana", "kr"},
    {"vietnamese", "vi"},  {"english", "en"},     {"russian", "ru"},  {"french", "fr"},
    {"spanish", "es"},     {"german", "de"},      {"turkish", "tr"},  {"portuguese", "pt"},
    {"polish", "pl"},      {"italian", "it"},     {"thai", "th"},     {"arabic", "ar"},
};

}  // namespace

bool SteamClient::Init(int appId) {
  // True only when values_ holds an app id equal to appId; a negative appId never matches.
  initialised_ = values_.appId && appId >= 0 && *values_.appId == static_cast<std::uint32_t>(appId);
  return initialised_;
}

// Exact, case-sensitive match against the table; an unknown name gives "".
std::string SteamLanguageCode(const std::string& steamName) {
  for (const LanguageRow& row : kSteamLanguages) {
    if (steamName == row.steamName) return row.code;
  }
  return "";
}

}  // namespace GAMELAUNCHER
