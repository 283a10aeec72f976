// The shell's folder dialog (SHBrowseForFolderW) and its item lists.
//
// There is no screen, so the dialog is a real window (class "DvBrowseForFolder", owned by
// hwndOwner) that nobody sees, and the choice goes to a replaceable handler, as message boxes do:
// the dialog window is created, the caller's callback gets BFFM_INITIALIZED (and may select a
// folder, set the status text and the title with BFFM_SETSELECTIONW, BFFM_SETSTATUSTEXTW and
// SetWindowTextW), then the handler looks at the dialog, may select folders (each selection
// reaches the callback as BFFM_SELCHANGED) and answers with the chosen folder or Cancel. By default
// the dialog is written to standard error and cancelled.
//
// An item list here holds one item, the folder's path; it is allocated with CoTaskMemAlloc and
// freed with CoTaskMemFree or ILFree.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "win32/message.h"
#include "win32/types.h"

struct SHITEMID {
  USHORT cb;  // bytes of the item, this field included
  BYTE abID[1];
};

struct ITEMIDLIST {
  SHITEMID mkid;
};
using PIDLIST_ABSOLUTE = ITEMIDLIST*;
using PCIDLIST_ABSOLUTE = const ITEMIDLIST*;
using LPITEMIDLIST = ITEMIDLIST*;
using LPCITEMIDLIST = const ITEMIDLIST*;

using BFFCALLBACK = int(CALLBACK*)(HWND hwnd, UINT message, LPARAM lParam, LPARAM data);

constexpr UINT BIF_RETURNONLYFSDIRS = 0x00000001;
constexpr UINT BIF_STATUSTEXT = 0x00000004;

// Sent to the callback.
constexpr UINT BFFM_INITIALIZED = 1;
constexpr UINT BFFM_SELCHANGED = 2;  // lParam: the item list of the new selection
// Sent by the callback to the dialog window.
constexpr UINT BFFM_SETSELECTIONW = WM_USER + 103;   // wParam TRUE: lParam is a path, else an item list
constexpr UINT BFFM_SETSTATUSTEXTW = WM_USER + 104;  // lParam: the text

struct BROWSEINFOW {
  HWND hwndOwner;
  PCIDLIST_ABSOLUTE pidlRoot;  // not used: the whole file system is offered
  LPWSTR pszDisplayName;       // MAX_PATH characters: gets the chosen folder's name
  LPCWSTR lpszTitle;           // the prompt above the tree
  UINT ulFlags;
  BFFCALLBACK lpfn;
  LPARAM lParam;
  int iImage;
};
using LPBROWSEINFOW = BROWSEINFOW*;

// The chosen folder's item list, or null when the dialog was cancelled (or could not be made).
PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW info);
// Writes the item's folder into path (MAX_PATH characters); FALSE, with path empty, for an item
// without a file-system path or a path that does not fit.
BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE list, LPWSTR path);
void ILFree(PIDLIST_ABSOLUTE list);

namespace win32_standin {

// The open dialog, as a handler sees and works it.
class BrowseForFolderDialog {
 public:
  virtual ~BrowseForFolderDialog() = default;
  virtual HWND owner() const = 0;
  virtual HWND window() const = 0;
  virtual std::wstring prompt() const = 0;      // lpszTitle
  virtual UINT flags() const = 0;               // ulFlags
  virtual std::wstring caption() const = 0;     // the dialog window's title
  virtual std::wstring selection() const = 0;   // the selected folder; empty when none
  virtual std::wstring statusText() const = 0;  // set by BFFM_SETSTATUSTEXTW
  // Selects a folder as a click in the tree would; the callback gets BFFM_SELCHANGED.
  virtual void Select(const std::wstring& folder) = 0;
};

// Answers the dialog: the folder chosen with OK, nothing for Cancel. An empty text stands for an
// item without a file-system path; with BIF_RETURNONLYFSDIRS it cannot be chosen and counts as
// Cancel.
using BrowseForFolderHandler = std::function<std::optional<std::wstring>(BrowseForFolderDialog& dialog)>;

// Puts a handler in place for the whole process and returns the one it replaces; an empty handler
// brings back the default one.
BrowseForFolderHandler SetBrowseForFolderHandler(BrowseForFolderHandler handler);

}  // namespace win32_standin
