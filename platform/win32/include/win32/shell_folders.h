// Special folders, mapped to the XDG folders of the user (none need exist):
//   CSIDL_APPDATA            XDG_CONFIG_HOME, else ~/.config
//   CSIDL_LOCAL_APPDATA      XDG_DATA_HOME, else ~/.local/share
//   CSIDL_COMMON_APPDATA     DV_WIN32_COMMON_APPDATA, else "ProgramData" under the stand-in root
//                            (a machine-wide folder every user may write has no XDG place)
//   CSIDL_DESKTOP,
//   CSIDL_DESKTOPDIRECTORY   XDG_DESKTOP_DIR, else the desktop of user-dirs.dirs in the config
//                            folder, else ~/Desktop
// XDG values that are not absolute paths are not used. Other folders give E_INVALIDARG.
#pragma once

#include "win32/types.h"

constexpr int CSIDL_DESKTOP = 0x0000;
constexpr int CSIDL_DESKTOPDIRECTORY = 0x0010;
constexpr int CSIDL_APPDATA = 0x001a;
constexpr int CSIDL_LOCAL_APPDATA = 0x001c;
constexpr int CSIDL_COMMON_APPDATA = 0x0023;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;
constexpr DWORD SHGFP_TYPE_DEFAULT = 1;

// Writes the folder into path (MAX_PATH units; UTF-8 bytes for the A form). E_INVALIDARG for a
// null path or an unknown folder, E_FAIL when the folder cannot be told or does not fit.
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);
HRESULT SHGetFolderPathA(HWND owner, int folder, HANDLE token, DWORD flags, LPSTR path);
