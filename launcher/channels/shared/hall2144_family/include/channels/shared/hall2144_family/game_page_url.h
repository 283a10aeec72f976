// The page the game asks the 2144 family's halls to open or to pay on: the "url" of its parameters.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The "url" string of the parameters (UTF-8); "" when the text is no JSON object or has none.
std::string UrlOfParams(const std::string& paramsJson);

}  // namespace GAMELAUNCHER
