/*
 * Builds the payment page's address from the login's user id, token and timestamp and the game's
 * payment request. A request that is no JSON object leaves its five values empty.
 */
#include "channels/home/kovex/kovex_pay_url.h"

#include "channels/home/kovex/kovex_settings.h"
#include "core/base/json/json_text.h"
#include "support/text/url_escape.h"

namespace GAMELAUNCHER {

std::string KovexPayUrl(const GameConfig& config, const KovexLogin& login, const std::string& paramsJson) {
  std::string serverId, roleId, roleName, productId, extra;
  Json::Value params;
  if (ParseJsonObject(paramsJson, params)) {
    CopyJsonString(params, "server_id", serverId);
    CopyJsonString(params, "role_id", roleId);
    CopyJsonString(params, "role_name", roleName);
    CopyJsonString(params, "product_id", productId);
    CopyJsonString(params, "extra", extra);
  }
  // Only roleName is URL-encoded. The language is fixed to zh_TW, roleLevel to 0, and from is
  // empty.
  return std::string(kKovexPayOrigin) + "/web/page/payment.app?userId=" + login.userId +
         "&gameCode=" + config.brandSdkAppId + "&serverCode=" + serverId + "&roleId=" + roleId +
         "&roleName=" + UrlEncode(roleName) + "&accessToken=" + login.accessToken + "&timestamp=" + login.timestamp +
         "&productId=" + productId + "&extra=" + extra + "&gameLanguage=zh_TW&roleLevel=0&from=";
}

}  // namespace GAMELAUNCHER
