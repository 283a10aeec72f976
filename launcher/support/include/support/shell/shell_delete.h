// Deleting through the shell's file operation.
#pragma once

namespace GAMELAUNCHER {

// Deletes a file or a whole folder tree silently and for good (no confirmation, no error box, no
// recycle bin); symbolic links inside are removed, not followed. The path is taken whole, however
// long: a cut path could name something else. Returns the shell's result, 0 on success;
// ERROR_INVALID_PARAMETER for null.
int ShellDeletePath(const wchar_t* path);

}  // namespace GAMELAUNCHER
