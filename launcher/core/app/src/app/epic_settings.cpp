#include "core/app/app/epic_settings.h"

#include <algorithm>
#include <cctype>

namespace GAMELAUNCHER {
namespace {

constexpr size_t kStoreIdLength = 32;

bool IsStoreId(const std::string& text) {
  return text.size() == kStoreIdLength &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isxdigit(c) != 0; });
}

}  // namespace

std::string EpicRelaunchUrl(const GameConfig& game) {
  if (game.brandSdkUrl.empty() || !IsStoreId(game.epicCatalogItemId) || !IsStoreId(game.epicArtifactId)) return "";
  return std::string(kEpicLauncherScheme) + "://apps/" + game.brandSdkUrl + "%3A" + game.epicCatalogItemId + "%3A" +
         game.epicArtifactId + "?action=launch&silent=true";
}

}  // namespace GAMELAUNCHER
