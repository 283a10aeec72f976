// The warning record of a refused login, automatic login or registration of a login page.
#pragma once

#include <string>

#include "core/base/config/game_config.h"
#include "report/monitor/monitor_records.h"

namespace GAMELAUNCHER {

enum class PageLoginAttempt { kLogin, kAutoLogin, kRegister };

struct PageLoginWarning {
  std::string module;
  std::string code;
  std::string status;
  std::string title;
  std::string description;
  std::string detail;
};

// status: the reply's code; replyText: the reply as it may be logged; userName: as the channel
// names the player in the details.
PageLoginWarning PageLoginWarningFor(PageLoginAttempt attempt, const std::string& status,
                                     const std::string& description, const std::string& replyText,
                                     const std::string& userName);
MonitorWarnInfo PageLoginWarningRecord(const GameConfig& config, const PageLoginWarning& warning);

}  // namespace GAMELAUNCHER
