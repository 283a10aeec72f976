// A folder text found once and kept for the life of the process.
#pragma once

#include <functional>
#include <string>

#include "support/kept.h"

namespace GAMELAUNCHER {

// The text kept in `kept`; while there is none, asks compute and keeps a non-empty answer,
// creating the folder when it is missing, and gives "" for an empty one. The pointer stays valid:
// the text never changes once kept.
const wchar_t* KeptFolderText(Kept<std::wstring>& kept, const std::function<std::wstring()>& compute);

// The special folder as the shell tells it (MAX_PATH units); "" when it cannot.
std::wstring ShellFolderPath(int folder);

}  // namespace GAMELAUNCHER
