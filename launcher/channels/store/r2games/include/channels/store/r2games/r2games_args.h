// The command line the R2Games desktop client starts the launcher with: port_id, action_id and
// language as key=value entries after the program path.
#pragma once

#include <string>

#include "channels/shared/args/channel_args.h"

namespace GAMELAUNCHER {

struct R2GamesArgs {
  std::wstring port;
  std::wstring actionId;
  std::wstring language;
};

// Too few: fewer than two entries after the program path.
ChannelArgsResult<R2GamesArgs> ParseR2GamesArgs(const std::wstring& commandLine);

// The game's language for the hall's: "cn" is "zh_CN", "tc" "zh_TW", a few codes as they are,
// anything else "en".
std::string R2HallLanguage(const std::wstring& hallLanguage);

}  // namespace GAMELAUNCHER
