// The major number of a version text.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The number before the first "." ("10" of "10.2.3"), white space around it ignored; 0 when the
// text does not start with a number.
int ParseMajorVersion(const std::wstring& version);

}  // namespace GAMELAUNCHER
