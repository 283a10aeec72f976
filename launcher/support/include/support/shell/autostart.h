// Starting the launcher with Windows: a value under the current user's
// "SOFTWARE\Microsoft\Windows\CurrentVersion\Run" key, mirrored as "auto_startup" in section
// "General" of "config.ini" beside the executable.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// Writes "auto_startup" = "1" and the value: the executable's path in double quotes, two blanks,
// then args. False only when the Run key cannot be opened or created.
bool EnableAutoStart(const std::wstring& args, const std::wstring& valueName);
// Writes "auto_startup" = "0" and deletes the value; true when the value was deleted.
bool DisableAutoStart(const std::wstring& valueName);

}  // namespace GAMELAUNCHER
