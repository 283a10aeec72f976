/*
 * Reads the hall's command line into R2GamesArgs and maps the hall's language codes to the
 * launcher's.
 */
#include "channels/store/r2games/r2games_args.h"

#include <map>

namespace GAMELAUNCHER {
namespace {

const ChannelArgsLine<R2GamesArgs> kR2GamesLine = {
    L'=',
    3,
    {{L"port_id", &R2GamesArgs::port}, {L"action_id", &R2GamesArgs::actionId}, {L"language", &R2GamesArgs::language}}};

}  // namespace

ChannelArgsResult<R2GamesArgs> ParseR2GamesArgs(const std::wstring& commandLine) {
  return ReadChannelArgs(commandLine, kR2GamesLine);
}

std::string R2HallLanguage(const std::wstring& hallLanguage) {
  static const std::map<std::wstring, std::string> kLanguages = {
      {L"ar", "ar"}, {L"fr", "fr"}, {L"de", "de"},    {L"id", "id"},    {L"pl", "pl"},
      {L"pt", "pt"}, {L"es", "es"}, {L"vi", "vi"},    {L"cn", "zh_CN"}, {L"tc", "zh_TW"},
  };
  const auto found = kLanguages.find(hallLanguage);
  // Any code not in the table falls back to "en", and so does an empty one; "cn" becomes "zh_CN"
  // and "tc" becomes "zh_TW".
  return found == kLanguages.end() ? "en" : found->second;
}

}  // namespace GAMELAUNCHER
