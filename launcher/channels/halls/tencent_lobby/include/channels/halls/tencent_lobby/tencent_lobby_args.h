// The command line the Tencent lobby starts the launcher with: key=value entries after the
// program path, of which id, key, port and pfkey are needed. The port and the id become the lobby's
// address, so they are checked here: a port of 1-65535 in digits, an id that is not empty (the
// link percent-encodes it into its path).
#pragma once

#include <string>

namespace GAMELAUNCHER {

struct LobbyArgs {
  std::wstring port;
  std::wstring id;
  std::wstring key;
  std::wstring pfKey;
};

enum class LobbyArgsFault {
  kNone,
  kTooFew,      // fewer than four entries after the program path
  kMissing,     // a needed key absent (an empty value counts as given)
  kBadAddress,  // a port that makes no lobby address on this machine, or an empty id
};

struct LobbyArgsResult {
  LobbyArgsFault fault = LobbyArgsFault::kNone;
  int count = 0;  // the entries the line split into, the program path included
  LobbyArgs args;
};

// Splits the line by the Windows rules; a later entry of the same key wins.
LobbyArgsResult ParseLobbyArgs(const std::wstring& commandLine);

// The line's entries as split, with the values of key and pfkey replaced by ***: what the log
// may show of it.
std::wstring MaskedLobbyCommandLine(const std::wstring& commandLine);

}  // namespace GAMELAUNCHER
