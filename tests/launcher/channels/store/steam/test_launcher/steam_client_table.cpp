// dvLauncher's process entry with the Steam channel as a running Steam client leaves it: the
// client's values, and the account-union service's origin, from steam_client.json beside the
// executable ({"app_id", "logged_on", "ticket", "user_id", "language", "union_origin"}).
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include <json/json.h>

#include "channel_table.h"
#include "channels/store/steam/steam_channel_state.h"
#include "channels/store/steam/steam_launcher_wnd.h"
#include "core/base/json/json_text.h"
#include "support/folders/exe_paths.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

SteamChannelParts PartsOfTheClient() {
  SteamChannelParts parts;
  std::ifstream file(WideToUtf8(GetExeDir()) + "steam_client.json");
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  Json::Value values;
  if (!ParseJsonObject(text, values)) return parts;
  parts.client.appId = values["app_id"].asUInt();
  parts.client.loggedOn = values["logged_on"].asBool();
  parts.client.ticket = values["ticket"].asString();
  parts.client.userId = values["user_id"].asString();
  parts.client.language = values["language"].asString();
  parts.accountUnionOrigin = values["union_origin"].asString();
  return parts;
}

}  // namespace

ChannelTable LauncherChannelTable() {
  return {{kSteamChannelId, [] { return std::make_unique<SteamChannelState>(PartsOfTheClient()); },
           [] { return std::make_unique<SteamLauncherWnd>(); }}};
}

}  // namespace GAMELAUNCHER
