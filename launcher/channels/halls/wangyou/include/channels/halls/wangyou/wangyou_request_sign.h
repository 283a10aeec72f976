// The WangYou account service's request signature: the MD5 of the parameters in byte order of
// their names ("name=value" joined by "&", "sign" left out, nothing escaped), followed at once by
// the key, as 32 lower-case hex digits.
#pragma once

#include <map>
#include <string>

namespace GAMELAUNCHER {

using WangYouParams = std::map<std::string, std::string>;

std::string WangYouSignature(const WangYouParams& params, const std::string& key);
// Sets "sign" to the signature.
void SignWangYouParams(WangYouParams& params, const std::string& key);

}  // namespace GAMELAUNCHER
