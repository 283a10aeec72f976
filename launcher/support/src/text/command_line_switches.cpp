/*
 * Splits command lines with CommandLineToArgvW and sorts every argument after the first into
 * name=value switches or positional entries. CommandLineSwitches keeps both across Parse calls:
 * switches in a hash map, and positional entries in order in a vector. Get and HasPositional then
 * query that state.
 */
#include "support/text/command_line_switches.h"

#include <algorithm>
#include <utility>

#include "windows.h"

namespace GAMELAUNCHER {

std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(commandLine.c_str(), &count);
  if (!arguments) return {};
  std::vector<std::wstring> entries(arguments, arguments + count);
  LocalFree(arguments);
  return entries;
}

// Splits at the first separator only, so "a=b=c" gives ("a", "b=c"). With no separator the value
// is empty.
std::pair<std::wstring, std::wstring> SplitEntry(const std::wstring& entry, wchar_t separator) {
  const std::size_t at = entry.find(separator);
  if (at == std::wstring::npos) return {entry, L""};
  return {entry.substr(0, at), entry.substr(at + 1)};
}

// entries[0] is skipped. A repeated name keeps its last value, and an entry with no separator maps
// to an empty value.
std::map<std::wstring, std::wstring> EntryValues(const std::vector<std::wstring>& entries, wchar_t separator) {
  std::map<std::wstring, std::wstring> values;
  for (std::size_t i = 1; i < entries.size(); ++i) {
    auto [name, value] = SplitEntry(entries[i], separator);
    values[name] = std::move(value);
  }
  return values;
}

// Starts with 8 buckets and rehashes once the element count exceeds the bucket count.
CommandLineSwitches::CommandLineSwitches() : switches_(8) { switches_.max_load_factor(1.0f); }

// Earlier results are not cleared, so repeated calls accumulate. A later switch overwrites an
// earlier one of the same name, positional entries keep duplicates, and "=x" stores the value
// under an empty name.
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

// A missing switch and a switch given with an empty value both return an empty string.
std::wstring CommandLineSwitches::Get(const std::wstring& name) const {
  auto found = switches_.find(name);
  return found == switches_.end() ? std::wstring() : found->second;
}

// The match is exact and case-sensitive.
bool CommandLineSwitches::HasPositional(const std::wstring& text) const {
  return std::find(positional_.begin(), positional_.end(), text) != positional_.end();
}

}  // namespace GAMELAUNCHER
