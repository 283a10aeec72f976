// The desktop shortcut to the packaged game's execution alias
// ("%localappdata%\Microsoft\WindowsApps\<name>.exe"), placed once per installation: hardConfig.ini
// in the work folder records it as [MGData] DesktopLink=1. No alias: nothing is placed (logged);
// a shell failure leaves it for the next start.
//
// Threads: UI thread (COM initialised there).
#pragma once

#include <string>

namespace GAMELAUNCHER {

// workDir and exeDir end with a separator.
void CreateMgDesktopLink(const std::wstring& workDir, const std::wstring& exeDir, const std::wstring& gameName);

}  // namespace GAMELAUNCHER
