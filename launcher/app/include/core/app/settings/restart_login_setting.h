// The "restart_login" switch of hardConfig.ini: on unless it says exactly "no". A missing file is
// never created for it.
#pragma once

#include <string>

namespace GAMELAUNCHER {

bool IsRestartLoginEnabled(const std::wstring& hardConfig);
void SetRestartLogin(const std::wstring& hardConfig, bool enable);

}  // namespace GAMELAUNCHER
