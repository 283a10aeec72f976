// The command line the Tencent lobby starts the launcher with: key=value entries after the
// program path, of which id, key, port and pfkey are needed. The port and the id become the lobby's
// address, so they are checked here: a port of 1-65535 in digits, an id that is not empty (the
// link percent-encodes it into its path).
#pragma once

#include <string>

#include "channels/shared/args/channel_args.h"

namespace GAMELAUNCHER {

struct LobbyArgs {
  std::wstring port;
  std::wstring id;
  std::wstring key;
  std::wstring pfKey;
};

// Too few: fewer than four entries after the program path; a bad value: a port that makes no lobby
// address on this machine, or an empty id.
ChannelArgsResult<LobbyArgs> ParseLobbyArgs(const std::wstring& commandLine);

// The line's entries as split, with the values of key and pfkey replaced by ***: what the log
// may show of it.
std::wstring MaskedLobbyCommandLine(const std::wstring& commandLine);

}  // namespace GAMELAUNCHER
