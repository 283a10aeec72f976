// Ids that come from a server and name a folder or file of a login page's cache: only
// [A-Za-z0-9_-]{1,64} is ever used as a path.
#pragma once

#include <string>

namespace GAMELAUNCHER {

bool IsPageFileId(const std::string& id);

}  // namespace GAMELAUNCHER
