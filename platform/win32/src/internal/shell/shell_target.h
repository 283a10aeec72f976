// What the shell does with a file it is asked to open (see win32/shell_execute.h).
#pragma once

#include <string>

#include "win32/types.h"

namespace win32_impl {

struct ShellTarget {
  bool isProgram = false;  // else the URL's registered program or the URL handler opens it
  bool isUrl = false;
  std::string text;        // the program's path, the document's absolute path, or the URL
};

// ERROR_SUCCESS, or ERROR_FILE_NOT_FOUND / ERROR_PATH_NOT_FOUND and the other path errors.
// workingFolder: the native working folder, or empty.
DWORD ResolveShellTarget(const std::wstring& file, const std::string& workingFolder, ShellTarget& target);

// The program that opens URLs and documents; ERROR_NO_ASSOCIATION when there is none.
DWORD FindUrlHandler(std::string& handler);

}  // namespace win32_impl
