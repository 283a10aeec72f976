// Hiding files and folders.
#pragma once

namespace GAMELAUNCHER {

// Gives the path the hidden attribute. True when it is hidden already or now; false when its
// attributes cannot be read or the attribute cannot be added.
bool SetHiddenAttribute(const wchar_t* path);

}  // namespace GAMELAUNCHER
