/*
 * Splits the hall's command line into key=value entries and copies the five known keys into the
 * args; any other keys are ignored. It also produces the log form of the line, with the token and
 * fcext values masked.
 */
#include "channels/halls/swjoy/swjoy_hall_args.h"

#include <map>
#include <utility>
#include <vector>

#include "support/log/argument_mask.h"
#include "support/text/command_line_switches.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kTokenKey[] = L"--token";
// The 2144 halls hand their app secret on in it; the log hides it as theirs does.
constexpr wchar_t kFcExtKey[] = L"--fcext";

}  // namespace

SwjoyHallArgsResult ParseSwjoyHallArgs(const std::wstring& commandLine) {
  SwjoyHallArgsResult result;
  const std::vector<std::wstring> entries = SplitCommandLine(commandLine);
  result.count = static_cast<int>(entries.size());
  // True when the line has more than one entry; the channel state uses it to choose which failure
  // to log.
  result.hallArgs = entries.size() > 1;
  std::map<std::wstring, std::wstring> values = EntryValues(entries, L'=');
  const std::pair<const wchar_t*, std::wstring*> fields[] = {
      {L"--winid", &result.args.winId},       {kTokenKey, &result.args.token}, {L"--source", &result.args.source},
      {L"--serverid", &result.args.serverId}, {kFcExtKey, &result.args.fcExt},
  };
  // A key missing from the line leaves its field empty.
  for (const auto& [key, field] : fields) {
    const auto found = values.find(key);
    if (found != values.end()) *field = found->second;
  }
  // An absent or empty serverid becomes "0".
  if (result.args.serverId.empty()) result.args.serverId = L"0";
  return result;
}

std::wstring MaskedSwjoyCommandLine(const std::wstring& commandLine) {
  return MaskCommandLineSecrets(commandLine, {kTokenKey, kFcExtKey});
}

}  // namespace GAMELAUNCHER
