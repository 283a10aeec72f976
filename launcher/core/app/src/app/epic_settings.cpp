/*
 * Builds a launch URL under kEpicLauncherScheme from three escaped game identifiers, each pair
 * joined by an escaped colon, asking for a silent launch.
 */
#include "core/app/app/epic_settings.h"

#include "core/base/config/launcher_settings.h"
#include "support/text/url_escape.h"

namespace GAMELAUNCHER {

std::string EpicRelaunchUrl(const GameConfig& game) {
  // If any of the three identifiers is empty, the result is an empty string rather than a URL with
  // a blank segment.
  if (game.brandSdkUrl.empty() || game.epicCatalogItemId.empty() || game.epicArtifactId.empty()) return "";
  return std::string(kEpicLauncherScheme) + "://apps/" + UrlEncode(game.brandSdkUrl) + "%3A" +
         UrlEncode(game.epicCatalogItemId) + "%3A" + UrlEncode(game.epicArtifactId) + "?action=launch&silent=true";
}

}  // namespace GAMELAUNCHER
