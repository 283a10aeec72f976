/*
 * Deletes one path with the shell, bypassing the recycle bin and every prompt, and returns
 * SHFileOperationW's code: 0 on success, ERROR_INVALID_PARAMETER for null.
 */
#include "support/shell/shell_delete.h"

#include <string>

#include "windows.h"

namespace GAMELAUNCHER {

int ShellDeletePath(const wchar_t* path) {
  if (!path) return static_cast<int>(ERROR_INVALID_PARAMETER);
  std::wstring list = path;
  list.append(2, L'\0');  // the list's double terminator
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = list.c_str();
  operation.fFlags = FOF_SILENT | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_NOCONFIRMMKDIR;
  return SHFileOperationW(&operation);
}

}  // namespace GAMELAUNCHER
