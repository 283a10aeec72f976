// Copying and deleting files and folder trees through the shell (SHFileOperationW).
//
// pFrom (and pTo) are lists of paths, each ended by a zero, the list by one more. Wildcards are
// not served (ERROR_INVALID_NAME). There is no recycle bin: a delete with FOF_ALLOWUNDO removes the
// files for good, as one without. Nothing is shown: progress and error flags change nothing, and
// errors are only returned. Unless FOF_NOCONFIRMATION is set, the operation asks once, through
// MessageBoxW (win32/message_box.h), before it deletes or replaces anything; "No" cancels it.
#pragma once

#include "win32/types.h"

using FILEOP_FLAGS = WORD;
using PCZZWSTR = const WCHAR*;

constexpr UINT FO_MOVE = 0x0001;
constexpr UINT FO_COPY = 0x0002;
constexpr UINT FO_DELETE = 0x0003;
constexpr UINT FO_RENAME = 0x0004;

constexpr FILEOP_FLAGS FOF_MULTIDESTFILES = 0x0001;
constexpr FILEOP_FLAGS FOF_SILENT = 0x0004;
constexpr FILEOP_FLAGS FOF_RENAMEONCOLLISION = 0x0008;
constexpr FILEOP_FLAGS FOF_NOCONFIRMATION = 0x0010;
constexpr FILEOP_FLAGS FOF_ALLOWUNDO = 0x0040;
constexpr FILEOP_FLAGS FOF_FILESONLY = 0x0080;
constexpr FILEOP_FLAGS FOF_SIMPLEPROGRESS = 0x0100;
constexpr FILEOP_FLAGS FOF_NOCONFIRMMKDIR = 0x0200;
constexpr FILEOP_FLAGS FOF_NOERRORUI = 0x0400;
constexpr FILEOP_FLAGS FOF_NO_UI = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR;

// The shell's own results for copies that cannot be.
constexpr int DE_SAMEFILE = 0x71;     // a file or folder onto itself
constexpr int DE_DESTSUBTREE = 0x76;  // a folder into a folder inside it

struct SHFILEOPSTRUCTW {
  HWND hwnd;  // owner of the confirmation box
  UINT wFunc;
  PCZZWSTR pFrom;
  PCZZWSTR pTo;
  FILEOP_FLAGS fFlags;
  BOOL fAnyOperationsAborted;
  LPVOID hNameMappings;
  PCWSTR lpszProgressTitle;
};
using LPSHFILEOPSTRUCTW = SHFILEOPSTRUCTW*;

// FO_DELETE removes each file, or each folder with everything in it (symbolic links are removed,
// never followed); a drive's root or "/" is refused (ERROR_ACCESS_DENIED).
// FO_COPY copies each file or folder tree into pTo when pTo is an existing folder; otherwise one
// source becomes pTo and several go into a new folder pTo (missing folders above it are made).
// Existing files are replaced, folders merged, symbolic links copied as links, other special files
// left out. FOF_MULTIDESTFILES, FOF_RENAMEONCOLLISION, FOF_FILESONLY, FO_MOVE and FO_RENAME are
// not served (ERROR_NOT_SUPPORTED).
// Returns 0, or the Windows error of the first step that failed (earlier steps stay done),
// DE_SAMEFILE / DE_DESTSUBTREE, or ERROR_CANCELLED with fAnyOperationsAborted set when the
// confirmation was declined.
int SHFileOperationW(LPSHFILEOPSTRUCTW operation);
