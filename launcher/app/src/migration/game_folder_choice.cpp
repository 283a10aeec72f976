/*
 * Shows the shell's folder browser, opened at the current install path with that path as its
 * status text. It returns the chosen file-system folder with a trailing backslash, or an empty
 * string when the player cancels or the choice has no path.
 */
#include "core/app/migration/game_folder_choice.h"

namespace GAMELAUNCHER {

namespace {

// What the dialog's callback gets: the folder it starts at and its window text.
struct FolderDialogStart {
  // References into the caller's strings; they stay valid because the browser returns only after
  // its dialog closes.
  const std::wstring& installPath;
  const std::wstring& caption;
};

int CALLBACK BrowseFolderCallback(HWND dialog, UINT message, LPARAM lParam, LPARAM data) {
  if (message == BFFM_INITIALIZED) {
    const auto* start = reinterpret_cast<const FolderDialogStart*>(data);
    const auto installPath = reinterpret_cast<LPARAM>(start->installPath.c_str());
    // TRUE tells the browser that the lParam is a path string rather than an item list.
    SendMessageW(dialog, BFFM_SETSELECTIONW, TRUE, installPath);
    SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, installPath);
    SetWindowTextW(dialog, start->caption.c_str());
  } else if (message == BFFM_SELCHANGED) {
    WCHAR path[MAX_PATH] = {};
    // A selection with no file-system path leaves the previous status text in place.
    if (SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(lParam), path)) {
      SendMessageW(dialog, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path));
    }
  }
  return 0;
}

}  // namespace

std::wstring ChooseGameFolder(HWND owner, const std::wstring& installPath, const FolderDialogTexts& texts) {
  const FolderDialogStart start{installPath, texts.caption};
  BROWSEINFOW info{};
  info.hwndOwner = owner;
  info.lpszTitle = texts.prompt.c_str();
  info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;
  info.lpfn = BrowseFolderCallback;
  info.lParam = reinterpret_cast<LPARAM>(&start);
  PIDLIST_ABSOLUTE chosen = SHBrowseForFolderW(&info);
  if (chosen == nullptr) return L"";
  WCHAR path[MAX_PATH] = {};
  const BOOL converted = SHGetPathFromIDListW(chosen, path);
  // Freed before the result is checked, so the item list is released on both the failure and the
  // success path.
  ILFree(chosen);
  if (!converted) return L"";
  // Example: "D:\Games" becomes "D:\Games\".
  PathAddBackslashW(path);
  return path;
}

}  // namespace GAMELAUNCHER
