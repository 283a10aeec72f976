#include "channels/store/r2games/r2games_args.h"

#include <map>
#include <vector>

#include "support/text/command_line_switches.h"

namespace GAMELAUNCHER {

R2GamesArgsResult ParseR2GamesArgs(const std::wstring& commandLine) {
  R2GamesArgsResult result;
  const std::vector<std::wstring> entries = SplitCommandLine(commandLine);
  result.count = static_cast<int>(entries.size());
  if (entries.size() < 3) {
    result.fault = R2GamesArgsFault::kTooFew;
    return result;
  }
  std::map<std::wstring, std::wstring> values = EntryValues(entries, L'=');
  for (const wchar_t* needed : {L"port_id", L"action_id", L"language"}) {
    if (values.count(needed) == 0) {
      result.fault = R2GamesArgsFault::kMissing;
      return result;
    }
  }
  result.args = {values[L"port_id"], values[L"action_id"], values[L"language"]};
  return result;
}

std::string R2HallLanguage(const std::wstring& hallLanguage) {
  static const std::map<std::wstring, std::string> kLanguages = {
      {L"ar", "ar"}, {L"fr", "fr"}, {L"de", "de"},    {L"id", "id"},    {L"pl", "pl"},
      {L"pt", "pt"}, {L"es", "es"}, {L"vi", "vi"},    {L"cn", "zh_CN"}, {L"tc", "zh_TW"},
  };
  const auto found = kLanguages.find(hallLanguage);
  return found == kLanguages.end() ? "en" : found->second;
}

}  // namespace GAMELAUNCHER
