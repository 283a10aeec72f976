/*
 * Copies one path with the shell, showing no prompts or errors; true on success.
 */
#include "support/shell/shell_copy.h"

#include <cwchar>

#include "windows.h"

namespace GAMELAUNCHER {

bool ShellCopyPath(const wchar_t* from, const wchar_t* to) {
  if (!from) return false;
  if (!to) to = L"";
  // Rejecting lengths of MAX_PATH or more leaves each buffer's last zero from the initializer
  // untouched.
  if (std::wcslen(from) >= MAX_PATH || std::wcslen(to) >= MAX_PATH) return false;
  // Each list is one path ended by two zeros.
  wchar_t source[MAX_PATH + 1] = {};
  wchar_t target[MAX_PATH + 1] = {};
  std::wcscpy(source, from);
  std::wcscpy(target, to);
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_COPY;
  operation.pFrom = source;
  operation.pTo = target;
  operation.fFlags = FOF_NOERRORUI | FOF_NOCONFIRMATION | FOF_SILENT;
  return SHFileOperationW(&operation) == 0;
}

}  // namespace GAMELAUNCHER
