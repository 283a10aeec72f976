// The account service's request parameters and their sign: the MD5 of the parameters but "sign",
// in byte order of their names, as name=value joined by "&", followed directly by the key.
#pragma once

#include <map>
#include <string>

namespace GAMELAUNCHER {

using MobileGameParams = std::map<std::string, std::string>;

// The text the sign is the MD5 of.
std::string MobileGameSignedText(const MobileGameParams& params, const std::string& key);
// Sets params["sign"], adding it when missing.
void SignMobileGameParams(MobileGameParams& params, const std::string& key);

}  // namespace GAMELAUNCHER
