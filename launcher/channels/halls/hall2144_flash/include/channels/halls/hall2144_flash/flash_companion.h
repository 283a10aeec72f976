// The program the 2144 flash hall ships beside the launcher, started when the launcher ends with
// the parameters {"type":1}: the executable's name with "_main" in place of its extension and
// ".exe" after it ("D:\g\launcher.exe" starts "D:\g\launcher_main.exe"). An executable without an
// extension in its name, as on Linux, starts its name followed by "_main" ("/g/dvLauncher" starts
// "/g/dvLauncher_main").
#pragma once

#include <string>

namespace GAMELAUNCHER {

// "" when the path names no folder.
std::wstring FlashCompanionPath(const std::wstring& exePath);
// Starts it in the executable's folder and does not wait; a path without a folder or a program
// that does not start is one log line.
void StartFlashCompanion(const std::wstring& exePath);

}  // namespace GAMELAUNCHER
