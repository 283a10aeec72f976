// The shell's folder dialog as the "change folder" button opens it: starting at the game's folder,
// with the selected folder as status text.
//
// Threads: UI thread.
#pragma once

#include <string>

#include "windows.h"

namespace GAMELAUNCHER {

// The chosen folder ending with a separator; empty when the player cancelled or the choice has no
// file-system path.
std::wstring ChooseGameFolder(HWND owner, const std::wstring& installPath);

}  // namespace GAMELAUNCHER
