// The command line the DMM game player starts the launcher with: "/viewer_id=..." and
// "/onetime_token=..." after the program path, the slash part of each name.
#pragma once

#include <string>

#include "channels/shared/args/channel_args.h"

namespace GAMELAUNCHER {

struct DmmArgs {
  std::wstring viewerId;
  std::wstring onetimeToken;
};

// Too few: fewer than two entries after the program path.
ChannelArgsResult<DmmArgs> ParseDmmArgs(const std::wstring& commandLine);

// The line's entries as split, with the one-time token replaced by ***: what the log may show.
std::wstring MaskedDmmCommandLine(const std::wstring& commandLine);

}  // namespace GAMELAUNCHER
