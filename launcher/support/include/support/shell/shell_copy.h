// Copying through the shell's file operation.
#pragma once

namespace GAMELAUNCHER {

// Copies a file, or a folder with its contents, silently (no confirmation, no error box). False
// when from is null, when either path has 260 or more units, or when the shell reports an error.
bool ShellCopyPath(const wchar_t* from, const wchar_t* to);

}  // namespace GAMELAUNCHER
