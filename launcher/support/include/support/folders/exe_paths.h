// Paths of the running executable. Everything the launcher owns lies in or below its folder, and
// callers append names directly to GetExeDir. A module path that does not fit the classic path
// buffer (260 units) counts as not found: a cut path would name some other folder.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The full path of the running executable; "" when it cannot be found.
std::wstring GetExePath();
// The executable's folder WITH its trailing separator; "" when the path holds no separator.
std::wstring GetExeDir();
// GetExeDir, computed once; the text stays valid until the process exits.
const wchar_t* GetExeDirCached();
// The parent of the executable's folder with a trailing separator; "" when the executable lies
// in the file-system root or a drive root, which have no parent.
std::wstring GetExeParentDir();
// The folder two levels above the executable's folder, a separator, then sub; "" when there are
// not that many levels.
std::wstring GetExeAncestorPath(const std::wstring& sub);
// The executable's file name without extension; "" when there is no separator or no "." after it.
std::wstring GetExeBaseName();

}  // namespace GAMELAUNCHER
