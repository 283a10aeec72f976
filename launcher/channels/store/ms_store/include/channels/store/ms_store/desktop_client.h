// The platform's desktop client as the registry knows it: installed for the machine (HKLM, the
// 32-bit view of a 64-bit system) or for the user (HKCU). An uninstall entry with its
// "InstallLocation" tells that it is installed; its App Paths entry names the executable.
//
// Threads: any.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The client's executable; "" when it is not registered or its file is missing. A machine entry
// with an App Paths value is the answer even when its file is missing: the user's entry is then
// not looked at.
std::wstring FindDesktopClient();

// "/gameid=" + the game id, as the client takes it.
std::wstring DesktopClientArgs(const std::string& gameId);

}  // namespace GAMELAUNCHER
