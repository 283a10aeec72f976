// The DvT3 hall's command line: besides "key=value" pairs, the hall's URL-protocol form, an
// argument that begins with "DravonDesktop:" or "dravondesktop:", whose text after its first
// "/flag=" is the one-time login code.
#pragma once

#include <string>
#include <vector>

namespace GAMELAUNCHER {

// The arguments with each protocol argument replaced by "/flag=" and its code ("" without one).
std::vector<std::wstring> WithProtocolArguments(std::vector<std::wstring> arguments);

}  // namespace GAMELAUNCHER
