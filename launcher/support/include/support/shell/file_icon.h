// The shell's icons of files.
#pragma once

#include "windows.h"

namespace GAMELAUNCHER {

// The shell's icon of the file, which the caller destroys; null for a null or missing path (the
// shell is not asked) and when the shell gives none.
HICON GetFileIcon(const wchar_t* path);
BOOL DestroyIconHandle(HICON icon);

}  // namespace GAMELAUNCHER
