// The switches of hardConfig.ini in the work folder that the page channels read: [LoginInfo]
// "autoLogin" and [GameInfo] "restart_login". The file is never created here.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// False only for an autoLogin of exactly "no"; a missing file counts as on.
bool IsAutoLoginOn(const std::wstring& settingsFile);
// Written only into an existing file.
void SetAutoLogin(const std::wstring& settingsFile, bool on);
// [GameInfo] restart_login of workDir's hardConfig.ini; "" without the file.
std::string RestartLoginSetting(const std::wstring& workDir);

}  // namespace GAMELAUNCHER
