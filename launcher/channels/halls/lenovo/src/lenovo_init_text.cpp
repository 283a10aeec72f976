/*
 * Builds the SDK init text by concatenation. The appid and cpid come from the config's op ids,
 * widened from ANSI, followed by the fixed biz id and game key.
 */
#include "channels/halls/lenovo/lenovo_init_text.h"

#include "channels/halls/lenovo/lenovo_settings.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

std::wstring LenovoInitText(const GameConfig& config) {
  return L"{\"appid\":\"" + AnsiToWide(config.opAppId) + L"\",\"cpid\":\"" + AnsiToWide(config.opGameId) +
         L"\",\"bizid\":\"" + kLenovoBizId + L"\",\"key\":\"" + kLenovoGameKey + L"\"}";
}

}  // namespace GAMELAUNCHER
