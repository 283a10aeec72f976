// The update flow's warning records (MonitorWarnInfo), built from the configuration and the
// failure's texts.
#pragma once

#include <string>

#include "core/base/config/game_config.h"
#include "report/monitor/monitor_records.h"

namespace GAMELAUNCHER {

// The fields every update warning shares: the configuration's user, op, game id, name and update
// warning source; category "download", kind "pc_normal"; the display text is "[" sguid "] " + detail.
MonitorWarnInfo MakeUpdateWarning(const GameConfig& config, const std::string& code, const std::string& side,
                                  const std::string& party, const std::string& context, const std::string& number,
                                  const std::string& title, const std::string& detail);

// 104001: the version query's reply was unusable. replyCode is "-1" when it had none.
MonitorWarnInfo MakeQueryWarning(const GameConfig& config, const std::string& queryUrl, const std::string& replyText,
                                 const std::string& replyCode);
// 104002, or 104003 when the downloaded file's MD5 was not the expected one.
MonitorWarnInfo MakeDownloadWarning(const GameConfig& config, int downloaderResult, const std::string& url,
                                    const std::string& targetPath, const std::string& md5);

}  // namespace GAMELAUNCHER
