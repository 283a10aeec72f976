// Copying a file's bytes.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// Copies the source's bytes into a new destination file, creating the destination's folder when
// missing. True when the source could be opened; a destination that cannot be written is not
// reported.
bool CopyFileContents(const std::wstring& source, const std::wstring& destination);

}  // namespace GAMELAUNCHER
