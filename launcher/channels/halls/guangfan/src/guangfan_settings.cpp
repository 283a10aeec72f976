/*
 * Builds the login prefix once from the build's host and app id, and returns that same string on
 * every call.
 */
#include "channels/halls/guangfan/guangfan_settings.h"

namespace GAMELAUNCHER {

const std::string& GuangFanLoginPrefix() {
  static const std::string prefix =
      std::string("https://") + DV_GUANGFAN_SDK_HOST + "/client/game/app/" + DV_GUANGFAN_APP_ID + "/chan/210";
  return prefix;
}

}  // namespace GAMELAUNCHER
