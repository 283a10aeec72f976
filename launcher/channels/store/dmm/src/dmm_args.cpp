#include "channels/store/dmm/dmm_args.h"

#include <map>
#include <vector>

#include "support/text/command_line_switches.h"

namespace GAMELAUNCHER {

DmmArgsResult ParseDmmArgs(const std::wstring& commandLine) {
  DmmArgsResult result;
  const std::vector<std::wstring> entries = SplitCommandLine(commandLine);
  result.count = static_cast<int>(entries.size());
  if (entries.size() < 3) {
    result.fault = DmmArgsFault::kTooFew;
    return result;
  }
  std::map<std::wstring, std::wstring> values = EntryValues(entries, L'=');
  if (values.count(L"/viewer_id") == 0 || values.count(L"/onetime_token") == 0) {
    result.fault = DmmArgsFault::kMissing;
    return result;
  }
  result.args = {values[L"/viewer_id"], values[L"/onetime_token"]};
  return result;
}

std::wstring MaskedDmmCommandLine(const std::wstring& commandLine) {
  return MaskedEntries(commandLine, L'=', {L"/onetime_token"});
}

}  // namespace GAMELAUNCHER
