#include "channels/halls/tencent_lobby/tencent_lobby_args.h"

#include <map>
#include <vector>

#include "support/text/command_line_switches.h"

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
  if (!AllDigits(port) || port.size() > 5) return false;
  const unsigned long value = std::stoul(port);
  return value >= 1 && value <= 65535;
}

}  // namespace

LobbyArgsResult ParseLobbyArgs(const std::wstring& commandLine) {
  LobbyArgsResult result;
  const std::vector<std::wstring> entries = SplitCommandLine(commandLine);
  result.count = static_cast<int>(entries.size());
  if (entries.size() < 5) {
    result.fault = LobbyArgsFault::kTooFew;
    return result;
  }
  std::map<std::wstring, std::wstring> values = EntryValues(entries, L'=');
  for (const wchar_t* needed : {L"id", L"key", L"port", L"pfkey"}) {
    if (values.count(needed) == 0) {
      result.fault = LobbyArgsFault::kMissing;
      return result;
    }
  }
  result.args = {values[L"port"], values[L"id"], values[L"key"], values[L"pfkey"]};
  if (!UsablePort(result.args.port) || result.args.id.empty()) result.fault = LobbyArgsFault::kBadAddress;
  return result;
}

std::wstring MaskedLobbyCommandLine(const std::wstring& commandLine) {
  return MaskedEntries(commandLine, L'=', {L"key", L"pfkey"});
}

}  // namespace GAMELAUNCHER
