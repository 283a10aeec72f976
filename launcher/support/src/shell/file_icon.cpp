/*
 * Returns the shell icon of an existing path or null; a returned icon must be freed with
 * DestroyIconHandle.
 */
#include "support/shell/file_icon.h"

namespace GAMELAUNCHER {

HICON GetFileIcon(const wchar_t* path) {
  if (!path || !PathFileExistsW(path)) return nullptr;
  SHFILEINFOW info{};
  return SHGetFileInfoW(path, 0, &info, sizeof info, SHGFI_ICON) ? info.hIcon : nullptr;
}

BOOL DestroyIconHandle(HICON icon) { return DestroyIcon(icon); }

}  // namespace GAMELAUNCHER
