// The shell's folder dialog as the "change folder" button opens it: starting at the game's folder,
// with the selected folder as status text.
//
// Threads: UI thread.
#pragma once

#include <string>

#include "windows.h"

namespace GAMELAUNCHER {

// What the dialog says: the prompt above the tree, and its own window text.
struct FolderDialogTexts {
  std::wstring prompt = L"请指定一个有效的游戏目录文件夹：";
  std::wstring caption = L"选择文件夹";
};

// The chosen folder ending with a separator; empty when the player cancelled or the choice has no
// file-system path.
std::wstring ChooseGameFolder(HWND owner, const std::wstring& installPath, const FolderDialogTexts& texts = {});

}  // namespace GAMELAUNCHER
