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

bool IsSecretKey(const std::wstring& key) { return key == L"key" || key == L"pfkey"; }

}  // namespace

LobbyArgsResult ParseLobbyArgs(const std::wstring& commandLine) {
  LobbyArgsResult result;
  const std::vector<std::wstring> entries = SplitCommandLine(commandLine);
  result.count = static_cast<int>(entries.size());
  if (entries.size() < 5) {
    result.fault = LobbyArgsFault::kTooFew;
    return result;
  }
  std::map<std::wstring, std::wstring> values;
  for (std::size_t i = 1; i < entries.size(); ++i) {
    auto [key, value] = SplitEntry(entries[i], L'=');
    values[key] = value;
  }
  for (const wchar_t* needed : {L"id", L"key", L"port", L"pfkey"}) {
    if (values.count(needed) == 0) {
      result.fault = LobbyArgsFault::kMissing;
      return result;
    }
  }
  result.args = {values[L"port"], values[L"id"], values[L"key"], values[L"pfkey"]};
  if (!UsablePort(result.args.port) || !AllDigits(result.args.id)) result.fault = LobbyArgsFault::kBadAddress;
  return result;
}

std::wstring MaskedLobbyCommandLine(const std::wstring& commandLine) {
  std::wstring shown;
  for (const std::wstring& entry : SplitCommandLine(commandLine)) {
    if (!shown.empty()) shown += L' ';
    const std::wstring key = SplitEntry(entry, L'=').first;
    shown += IsSecretKey(key) && entry.find(L'=') != std::wstring::npos ? key + L"=***" : entry;
  }
  return shown;
}

}  // namespace GAMELAUNCHER
