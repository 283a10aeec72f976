#include "channels/halls/qihoo360_hall/hall360_args.h"

#include <map>
#include <vector>

#include "support/text/command_line_switches.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kAuthKey[] = L"auth_key";
constexpr wchar_t kUid[] = L"uid";
constexpr wchar_t kExtraInfo[] = L"extraInfo";

}  // namespace

Hall360ArgsResult ParseHall360Args(const std::wstring& commandLine) {
  Hall360ArgsResult result;
  const std::vector<std::wstring> entries = SplitCommandLine(commandLine);
  result.count = static_cast<int>(entries.size());
  if (entries.size() < 4) {
    result.fault = Hall360ArgsFault::kTooFew;
    return result;
  }
  std::map<std::wstring, std::wstring> values = EntryValues(entries, L':');
  for (const wchar_t* needed : {kAuthKey, kUid, kExtraInfo}) {
    if (values.count(needed) == 0) {
      result.fault = Hall360ArgsFault::kMissing;
      return result;
    }
  }
  result.args = {values[kAuthKey], values[kUid], values[kExtraInfo]};
  if (result.args.authKey.empty() || result.args.uid.empty() || result.args.extraInfo.empty()) {
    result.fault = Hall360ArgsFault::kEmpty;
  }
  return result;
}

std::wstring MaskedHall360CommandLine(const std::wstring& commandLine) {
  return MaskedEntries(commandLine, L':', {kAuthKey, kExtraInfo});
}

std::wstring MaskedHall360Value(const std::wstring& value) { return value.empty() ? L"" : L"***"; }

}  // namespace GAMELAUNCHER
