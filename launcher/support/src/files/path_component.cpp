/*
 * Tells whether a name is exactly one path component: not empty, not "." or "..", and free of
 * slashes and backslashes.
 */
#include "support/files/path_component.h"

namespace GAMELAUNCHER {

bool IsOnePathComponent(const std::wstring& name) {
  return !name.empty() && name != L"." && name != L".." && name.find_first_of(L"/\\") == std::wstring::npos;
}

}  // namespace GAMELAUNCHER
