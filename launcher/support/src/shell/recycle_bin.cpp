/*
 * Moves paths to the recycle bin without progress UI; paths must be a list ended by two zeros.
 */
#include "support/shell/recycle_bin.h"

#include "windows.h"

namespace GAMELAUNCHER {

bool DeleteToRecycleBin(const wchar_t* paths) {
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = paths;
  operation.fFlags = FOF_ALLOWUNDO | FOF_SILENT;
  return SHFileOperationW(&operation) == 0;
}

}  // namespace GAMELAUNCHER
