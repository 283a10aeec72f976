#include "channels/home/veltrove/veltrove_args.h"

#include <map>
#include <vector>

#include "support/text/command_line_switches.h"

namespace GAMELAUNCHER {

VeltroveArgsResult ParseVeltroveArgs(const std::wstring& commandLine) {
  VeltroveArgsResult result;
  const std::vector<std::wstring> entries = SplitCommandLine(commandLine);
  result.count = static_cast<int>(entries.size());
  if (entries.size() < 4) {
    result.fault = VeltroveArgsFault::kTooFew;
    return result;
  }
  std::map<std::wstring, std::wstring> values;
  for (std::size_t i = 1; i < entries.size(); ++i) {
    auto [key, value] = SplitEntry(entries[i], L'=');
    values[key] = value;
  }
  for (const wchar_t* needed : {L"account", L"g_id", L"s_id", L"op_id", L"LanguageType", L"port_id"}) {
    if (values.count(needed) == 0) {
      result.fault = VeltroveArgsFault::kMissing;
      return result;
    }
  }
  result.args = {values[L"account"], values[L"g_id"],         values[L"s_id"],
                 values[L"op_id"],   values[L"LanguageType"], values[L"port_id"]};
  return result;
}

}  // namespace GAMELAUNCHER
