// Deleting to the recycle bin.
#pragma once

namespace GAMELAUNCHER {

// Deletes the paths (a list of texts each ended by a zero, the list by one more) through the
// shell, with undo and without a progress window; the shell may ask the user to confirm. True
// when the shell reports success.
bool DeleteToRecycleBin(const wchar_t* paths);

}  // namespace GAMELAUNCHER
