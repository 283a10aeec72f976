/*
 * Builds the JSON parameter object handed to a game from the launcher's configuration, and adds a
 * login record's user fields to such an object. CommonGameParams writes a fixed set of keys plus
 * two optional ones switched on by extras. AddLoginRecordParams then adds or replaces its own keys
 * on an existing object.
 */
#include "core/base/params/game_params.h"

namespace GAMELAUNCHER {

Json::Value CommonGameParams(const GameConfig& config, const GameParamExtras& extras) {
  Json::Value params(Json::objectValue);
  params["test"] = config.test;
  params["op_id"] = config.opId;
  params["account_system_id"] = config.accSystemId;
  params["op_game_id"] = config.opGameId;
  params["op_app_id"] = config.opAppId;
  params["app_id"] = config.appId;
  params["op_name"] = config.opName;
  params["sguid"] = config.sguid;
  params["device_id"] = config.deviceId;
  params["device_name"] = config.deviceName;
  params["lang"] = config.language;
  params["game_type"] = config.gameType;
  params["game_id"] = config.gameId;
  params["game_name"] = config.gameName;
  params["exe_name"] = config.exeName;
  // The folder is stored as the value Get() returns.
  params["game_root_path"] = config.gameFolder.Get();
  params["sdk_id"] = config.sdkId;
  params["conf_id"] = config.confId;
  params["scheme_id"] = config.schemeId;
  params["package_id"] = config.packageId;
  params["vsdk_app_id"] = config.vsdkAppId;
  params["vsdk_key"] = config.vsdkKey;
  params["os"] = config.os;
  params["sdk_version"] = config.sdkVersion;
  params["screen_resolution"] = config.screenResolution;
  params["main_domain"] = config.mainDomain;
  params["srv_url"] = config.srvUrl;
  params["role_url"] = config.roleUrl;
  params["anti_addict_url"] = config.antiAddictUrl;
  // When their flags are off, op_game_name and collect_url are left out entirely rather than
  // written empty.
  if (extras.opGameName) params["op_game_name"] = config.opGameName;
  if (extras.collectUrl) params["collect_url"] = config.collectUrl;
  return params;
}

// Plain assignment replaces any keys of the same names already in params; each JSON type follows
// the record member's type.
void AddLoginRecordParams(const QLKITDLL::tagPFUserInfo& record, Json::Value& params) {
  params["user_id"] = record.user_id;
  params["user_key"] = record.user_key;
  params["pf_key"] = record.pf_key;
  params["pf"] = record.pf;
  params["gkey"] = record.gkey;
  params["is_adult"] = record.is_adult;
  params["vip_level"] = record.vip_level;
  params["login_server_id"] = record.login_server_id;
  params["login_time"] = record.login_time;
}

}  // namespace GAMELAUNCHER
