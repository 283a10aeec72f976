// Copying the end of a log file.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

// Copies the source from its lineCount-th line feed counted back from the end (that line feed
// included; the whole file when it holds fewer) into a new destination file. False when the
// source cannot be opened or positioned; a destination that cannot be written is not reported.
bool CopyFileTail(const std::wstring& source, const std::wstring& destination, const std::uint32_t& lineCount);

}  // namespace GAMELAUNCHER
