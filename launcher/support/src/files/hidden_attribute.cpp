/*
 * Sets the hidden attribute on a path and keeps its other attributes. An already hidden path
 * returns true without writing anything, and a missing one returns false.
 */
#include "support/files/hidden_attribute.h"

#include "windows.h"

namespace GAMELAUNCHER {

bool SetHiddenAttribute(const wchar_t* path) {
  const DWORD attributes = GetFileAttributesW(path);
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  if (attributes & FILE_ATTRIBUTE_HIDDEN) return true;
  return SetFileAttributesW(path, attributes | FILE_ATTRIBUTE_HIDDEN) != FALSE;
}

}  // namespace GAMELAUNCHER
