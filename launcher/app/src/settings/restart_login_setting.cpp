/*
 * Keeps the restart_login flag in the GameInfo section of hardConfig.ini.
 */
#include "core/app/settings/restart_login_setting.h"

#include "core/app/settings/hard_config.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kKey[] = L"restart_login";

}  // namespace

bool IsRestartLoginEnabled(const std::wstring& hardConfig) {
  // Only an explicit "no" turns it off, so a missing file or key reads as on.
  return ReadGameInfo(hardConfig, kKey).value_or(L"") != L"no";
}

void SetRestartLogin(const std::wstring& hardConfig, bool enable) {
  if (HardConfigExists(hardConfig)) WriteGameInfo(hardConfig, kKey, enable ? L"yes" : L"no");
}

}  // namespace GAMELAUNCHER
