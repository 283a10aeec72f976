// The signed forms of the page channels' account services (WangYou, the mobile game): the MD5 of
// the parameters but "sign", in byte order of their names ("name=value" joined by "&", nothing
// escaped), followed at once by the key, as 32 lower-case hex digits.
#pragma once

#include <map>
#include <string>

namespace GAMELAUNCHER {

using PageFormParams = std::map<std::string, std::string>;

std::string PageFormSignature(const PageFormParams& params, const std::string& key);
// Sets "sign" to the signature, adding it when missing.
void SignPageForm(PageFormParams& params, const std::string& key);

}  // namespace GAMELAUNCHER
