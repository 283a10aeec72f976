// The command line the Veltrove hall starts the launcher with: key=value entries after the
// program path, all six keys needed.
#pragma once

#include <string>

#include "channels/shared/args/channel_args.h"

namespace GAMELAUNCHER {

struct VeltroveArgs {
  std::wstring account;
  std::wstring gameId;
  std::wstring serverId;
  std::wstring opId;
  std::wstring languageType;
  std::wstring port;
};

// Too few: fewer than three entries after the program path.
ChannelArgsResult<VeltroveArgs> ParseVeltroveArgs(const std::wstring& commandLine);

}  // namespace GAMELAUNCHER
