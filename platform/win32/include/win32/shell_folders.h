// Special folders. Only the roaming application-data folder is known so far: XDG_CONFIG_HOME,
// else ~/.config (the folder need not exist). Other folders give E_INVALIDARG.
#pragma once

#include "win32/types.h"

constexpr int CSIDL_APPDATA = 0x001a;
constexpr DWORD SHGFP_TYPE_CURRENT = 0;
constexpr DWORD SHGFP_TYPE_DEFAULT = 1;

// Writes the folder into path (MAX_PATH units). E_INVALIDARG for a null path or an unknown
// folder, E_FAIL when the folder cannot be told or does not fit.
HRESULT SHGetFolderPathW(HWND owner, int folder, HANDLE token, DWORD flags, LPWSTR path);
