/*
 * Describes the lobby's argument line once: '=' separators, the four keys with key and pfkey
 * masked in logs, and the address check. Parsing and masking both read this description, so they
 * always agree on the keys.
 */
#include "channels/halls/tencent_lobby/tencent_lobby_args.h"

namespace GAMELAUNCHER {
namespace {

bool AllDigits(const std::wstring& text) {
  if (text.empty()) return false;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return false;
  }
  return true;
}

bool UsablePort(const std::wstring& port) {
  // The length limit comes before stoul, so it cannot overflow. "0" and "70000" fail, while
  // "08080" passes as 8080.
  if (!AllDigits(port) || port.size() > 5) return false;
  const unsigned long value = std::stoul(port);
  return value >= 1 && value <= 65535;
}

// Both the port and the id become part of the lobby address, so a line failing either check is
// rejected as a bad value.
bool MakesALobbyAddress(const LobbyArgs& args) { return UsablePort(args.port) && !args.id.empty(); }

const ChannelArgsLine<LobbyArgs> kLobbyLine = {L'=',
                                               5,
                                               {{L"id", &LobbyArgs::id},
                                                {L"key", &LobbyArgs::key, ChannelArgShown::kMasked},
                                                {L"port", &LobbyArgs::port},
                                                {L"pfkey", &LobbyArgs::pfKey, ChannelArgShown::kMasked}},
                                               MakesALobbyAddress};

}  // namespace

ChannelArgsResult<LobbyArgs> ParseLobbyArgs(const std::wstring& commandLine) {
  return ReadChannelArgs(commandLine, kLobbyLine);
}

std::wstring MaskedLobbyCommandLine(const std::wstring& commandLine) {
  return MaskedChannelArgs(commandLine, kLobbyLine);
}

}  // namespace GAMELAUNCHER
