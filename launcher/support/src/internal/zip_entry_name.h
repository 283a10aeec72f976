// Which stored entry names may be extracted below a target folder.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// False for a name that could land outside the folder it is joined to: an absolute name (leading
// '/' or '\'), a ".." part (with either separator), or a ':' anywhere (drive prefixes such as
// "C:x" or "C:\x", which the platform's paths would also take as a drive).
bool IsSafeEntryName(const std::string& name);

}  // namespace GAMELAUNCHER
