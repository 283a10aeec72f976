/*
 * Signs a parameter map by joining its name=value pairs with '&' in the map's own order, skipping
 * any sign entry, appending the key and storing the MD5 hex as sign, so {a:1,b:2} with key k
 * hashes "a=1&b=2k".
 */
#include "channels/home/mobile_game/mobile_game_sign.h"

#include "support/system/device_id.h"

namespace GAMELAUNCHER {

std::string MobileGameSignedText(const MobileGameParams& params, const std::string& key) {
  std::string text;
  for (const auto& [name, value] : params) {
    if (name == "sign") continue;
    if (!text.empty()) text += '&';
    text += name + "=" + value;
  }
  return text + key;
}

void SignMobileGameParams(MobileGameParams& params, const std::string& key) {
  params["sign"] = Md5Hex(MobileGameSignedText(params, key));
}

}  // namespace GAMELAUNCHER
