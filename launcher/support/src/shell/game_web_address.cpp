#include "support/shell/game_web_address.h"

#include "support/shell/url_opening.h"
#include "support/text/compare_no_case.h"
#include "support/text/url_escape.h"

namespace GAMELAUNCHER {

bool OpenGameWebAddress(const std::string& text) {
  const bool hasWebScheme = StartsWithNoCase(text, "http://") || StartsWithNoCase(text, "https://");
  return OpenWebAddress(hasWebScheme ? text : UrlDecode(text));
}

}  // namespace GAMELAUNCHER
