/*
 * Builds the page-login channels' game parameters: the common set plus the config's payment,
 * server, user and SDK values, and optionally the login reply embedded as a string.
 */
#include "channels/shared/page_login/page_game_params.h"

#include "core/base/params/game_params.h"

namespace GAMELAUNCHER {

Json::Value PageChannelGameParams(const GameConfig& config) {
  Json::Value params = CommonGameParams(config, GameParamExtras());
  params["exe_extra_parame"] = config.exeExtraParam;
  params["rvn_pay_url"] = config.rvnPayUrl;
  params["rvn_server_id"] = config.rvnServerId;
  params["user_id"] = config.userId.Get();
  params["dravo_sdk_appid"] = config.brandSdkAppId;
  params["dravo_sdk_appkey"] = config.brandSdkAppKey;
  params["dravo_sdk_appsecret"] = config.brandSdkAppSecret;
  params["dravo_sdk_url"] = config.brandSdkUrl;
  return params;
}

std::string PageChannelGameParamsWithLogin(const GameConfig& config, const Json::Value& login) {
  return PageChannelGameParamsWithLogin(PageChannelGameParams(config), login);
}

// Takes params by value and adds to its copy; the login object goes in as compact JSON text with
// any trailing newline removed, not as a nested object.
std::string PageChannelGameParamsWithLogin(Json::Value params, const Json::Value& login) {
  std::string loginText = WriteCompactJson(login);
  if (!loginText.empty() && loginText.back() == '\n') loginText.pop_back();
  params["dravo_sdk_loginRSAJsonData"] = loginText;
  return WriteCompactJson(params);
}

}  // namespace GAMELAUNCHER
