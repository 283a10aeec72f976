// GUID text of a new GUID.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// "%08X-%04X-%04x-%02X%02X-%02X%02X%02X%02X%02X%02X" of a new GUID (the third group in lower
// case), also written to standard output as "guid: ...\n". On failure "create guid error\n" goes
// to standard error and the result is "".
std::string CreateGuidText();

}  // namespace GAMELAUNCHER
