#include "support/text/command_line_switches.h"

#include <algorithm>
#include <cwctype>
#include <utility>

#include "windows.h"

namespace GAMELAUNCHER {
namespace {

constexpr wchar_t kNamePrefixUnits[] = L"/-";

bool IsNameUnit(wchar_t c) { return std::iswalnum(static_cast<wint_t>(c)) != 0 || c == L'_'; }

// Where the secret name that begins the entry ends (past its leading slashes and dashes, in any
// case, as long as no further name unit follows): the separator's place, or the entry's size for a
// name alone. npos when the entry begins with no secret name.
std::size_t SecretNameEnd(const std::wstring& entry, const std::vector<std::wstring>& secretNames) {
  const std::size_t nameStart = entry.find_first_not_of(kNamePrefixUnits);
  if (nameStart == std::wstring::npos) return std::wstring::npos;
  for (const std::wstring& secret : secretNames) {
    const std::size_t secretStart = secret.find_first_not_of(kNamePrefixUnits);
    if (secretStart == std::wstring::npos || secret.size() - secretStart > entry.size() - nameStart) continue;
    const std::size_t end = nameStart + secret.size() - secretStart;
    const bool same = std::equal(secret.begin() + secretStart, secret.end(), entry.begin() + nameStart,
                                 [](wchar_t a, wchar_t b) { return towlower(a) == towlower(b); });
    if (same && (end == entry.size() || !IsNameUnit(entry[end]))) return end;
  }
  return std::wstring::npos;
}

}  // namespace

std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(commandLine.c_str(), &count);
  if (!arguments) return {};
  std::vector<std::wstring> entries(arguments, arguments + count);
  LocalFree(arguments);
  return entries;
}

std::pair<std::wstring, std::wstring> SplitEntry(const std::wstring& entry, wchar_t separator) {
  const std::size_t at = entry.find(separator);
  if (at == std::wstring::npos) return {entry, L""};
  return {entry.substr(0, at), entry.substr(at + 1)};
}

std::map<std::wstring, std::wstring> EntryValues(const std::vector<std::wstring>& entries, wchar_t separator) {
  std::map<std::wstring, std::wstring> values;
  for (std::size_t i = 1; i < entries.size(); ++i) {
    auto [name, value] = SplitEntry(entries[i], separator);
    values[name] = std::move(value);
  }
  return values;
}

std::wstring MaskedEntries(const std::wstring& commandLine, const std::vector<std::wstring>& secretNames) {
  std::wstring shown;
  bool valueOfTheLastName = false;
  for (const std::wstring& entry : SplitCommandLine(commandLine)) {
    if (!shown.empty()) shown += L' ';
    const std::size_t separator = SecretNameEnd(entry, secretNames);
    if (valueOfTheLastName) {
      shown += L"***";
    } else {
      const bool hidden = separator != std::wstring::npos && separator + 1 < entry.size();
      shown += hidden ? entry.substr(0, separator + 1) + L"***" : entry;
    }
    valueOfTheLastName = separator == entry.size();
  }
  return shown;
}

CommandLineSwitches::CommandLineSwitches() : switches_(8) { switches_.max_load_factor(1.0f); }

void CommandLineSwitches::Parse(const std::wstring& commandLine) {
  const std::vector<std::wstring> arguments = SplitCommandLine(commandLine);
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    if (arguments[i].find(L'=') == std::wstring::npos) {
      positional_.push_back(arguments[i]);
    } else {
      auto [name, value] = SplitEntry(arguments[i], L'=');
      switches_[name] = value;
    }
  }
}

void CommandLineSwitches::ParseProcessCommandLine() { Parse(GetCommandLineW()); }

std::wstring CommandLineSwitches::Get(const std::wstring& name) const {
  auto found = switches_.find(name);
  return found == switches_.end() ? std::wstring() : found->second;
}

bool CommandLineSwitches::HasPositional(const std::wstring& text) const {
  return std::find(positional_.begin(), positional_.end(), text) != positional_.end();
}

}  // namespace GAMELAUNCHER
