/*
 * Shows the shell folder picker over owner, with installPath preselected and the current selection
 * shown as status text. Returns the chosen file-system folder with a trailing backslash. Returns
 * an empty string when the user cancels or the choice has no file-system path.
 */
#include "core/app/migration/game_folder_choice.h"

namespace GAMELAUNCHER {

namespace {

// data is installPath's character pointer, used for both the first selection and the first status
// text. A later selection with no file-system path leaves the previous status text.
int CALLBACK BrowseFolderCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
  if (message == BFFM_INITIALIZED) {
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, data);
    SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, data);
    SetWindowTextW(dialog, L"选择文件夹");
  } else if (message == BFFM_SELCHANGED) {
    WCHAR path[MAX_PATH] = {};
    if (SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path)) {
      SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path));
    }
  }
  return 0;
}

}  // namespace

std::wstring ChooseGameFolder(HWND owner, const std::wstring& installPath) {
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.lpszTitle = L"请指定一个有效的游戏目录文件夹：";
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
  info.lpfn = BrowseFolderCallback;
  // The pointer stays valid because SHBrowseForFolderW does not return until the dialog closes.
  info.lParam = reinterpret_cast<LPARAM>(installPath.c_str());
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (chosen == nullptr) return L"";
  WCHAR path[MAX_PATH] = {};
  const BOOL converted = SHGetPathFromIDListW(chosen, path);
  // The ID list is freed whether or not the conversion succeeded.
  ILFree(chosen);
  if (!converted) return L"";
  // A backslash is added only when the path does not already end with one.
  PathAddBackslashW(path);
  return path;
}

}  // namespace GAMELAUNCHER
