/*
 * Builds the Epic launcher link from the namespace and the two store ids. When the game hands the
 * player back, it stores that link as the post-exit address and then exits.
 */
#include "channels/store/epic/epic_relaunch.h"

#include <utility>

#include "channels/store/epic/epic_settings.h"
#include "support/log/launcher_log.h"
#include "support/text/url_escape.h"

namespace GAMELAUNCHER {

std::string EpicRelaunchUrl(const std::string& gameNamespace, const EpicStoreIds& ids) {
  if (gameNamespace.empty() || ids.catalogItemId.empty() || ids.artifactId.empty()) return "";
  return std::string(kEpicLauncherScheme) + "://apps/" + UrlEncode(gameNamespace) + "%3A" +
         UrlEncode(ids.catalogItemId) + "%3A" + UrlEncode(ids.artifactId) + "?action=launch&silent=true";
}

bool RelaunchInEpic(ChannelHost& host, const GameConfig& game, const std::wstring& /*exeDir*/) {
  std::string url = EpicRelaunchUrl(game.brandSdkUrl, ReadEpicStoreIds(game.initData));
  if (url.empty()) {
    WriteLog(L"%s", L"[epic channel] no epic link: namespace or store ids missing.");
  } else {
    host.SetPostExitUrl(std::move(url));
  }
  // The exit runs whether or not a link was set.
  host.ExitApp(true, true);
  return true;
}

}  // namespace GAMELAUNCHER
