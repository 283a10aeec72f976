/*
 * Builds the WangYou payment URL from the game configuration, the paying session and the page's
 * JSON parameters. Missing or unparsable parameters become empty values. The ticket signs only
 * app_id, sequence and sessionId: it is the MD5 hex of that query text followed directly by the
 * session key.
 */
#include "channels/halls/wangyou/wangyou_pay_url.h"

#include "channels/halls/wangyou/wangyou_settings.h"
#include "core/base/json/json_text.h"
#include "support/crypto/md5.h"

namespace GAMELAUNCHER {

std::string WangYouPayUrl(const GameConfig& config, const WangYouPaySession& session, const std::string& paramsJson) {
  std::string productId, roleId, roleName, serverId, serverName, extra;
  Json::Value params;
  if (ParseJsonObject(paramsJson, params)) {
    CopyJsonString(params, "product_id", productId);
    CopyJsonString(params, "role_id", roleId);
    CopyJsonString(params, "role_name", roleName);
    CopyJsonString(params, "server_id", serverId);
    CopyJsonString(params, "server_name", serverName);
    CopyJsonString(params, "extra", extra);
  }
  std::string query = "app_id=" + config.brandSdkAppId + "&sequence=" + std::to_string(session.sequence) +
                      "&sessionId=" + session.sessionId;
  // Thirty-two hex digits and the terminating null.
  char ticket[33] = {};
  // For "app_id=a&sequence=3&sessionId=s" and key "k", the hashed text is
  // "app_id=a&sequence=3&sessionId=sk".
  Md5StringHex((query + session.sessionKey).c_str(), ticket);
  query += std::string("&ticket=") + ticket + "&game_id=" + config.gameId + "&product_id=" + productId +
           "&op_id=" + config.opId + "&server_id=" + serverId + "&server_name=" + serverName + "&role_id=" + roleId +
           "&role_name=" + roleName + "&extra=" + extra + "&is_sdk=1";
  return std::string(kWangYouPayUrl) + "?" + query;
}

}  // namespace GAMELAUNCHER
