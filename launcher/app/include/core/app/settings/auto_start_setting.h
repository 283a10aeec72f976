// Starting this installation with the system: the value "dvgame_" + the instance id under the
// current user's Run key, holding the quoted executable path, four blanks and "/auto_start=1".
#pragma once

#include <string>

namespace GAMELAUNCHER {

std::wstring AutoStartValueName(const std::string& sguid);
// The same for a value of another name.
bool IsAutoStartValueSet(const std::wstring& valueName);
void SetAutoStartValue(const std::wstring& valueName, bool enable);
// The value reads as a non-empty text; false when the Run key cannot be opened.
bool IsAutoStartEnabled(const std::string& sguid);
// Writes or deletes the value; nothing when the Run key cannot be opened.
void SetAutoStart(const std::string& sguid, bool enable);

}  // namespace GAMELAUNCHER
