/*
 * Reads the "url" field of a game's JSON params; params that do not parse give an empty string.
 */
#include "channels/shared/hall2144_family/game_page_url.h"

#include "core/base/json/json_text.h"

namespace GAMELAUNCHER {

std::string UrlOfParams(const std::string& paramsJson) {
  Json::Value params;
  std::string url;
  if (ParseJsonObject(paramsJson, params)) CopyJsonString(params, "url", url);
  return url;
}

}  // namespace GAMELAUNCHER
