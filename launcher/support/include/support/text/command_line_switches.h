// A command line taken apart into name=value switches and plain arguments.
#pragma once

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace GAMELAUNCHER {

// The command line split by the platform's rules, the program first; empty when it cannot be split.
std::vector<std::wstring> SplitCommandLine(const std::wstring& commandLine);
// An entry's text before the first separator and after it; without one, the whole entry and "".
std::pair<std::wstring, std::wstring> SplitEntry(const std::wstring& entry, wchar_t separator);
// The entries after the program by name, each split by SplitEntry; a later entry of a name wins.
std::map<std::wstring, std::wstring> EntryValues(const std::vector<std::wstring>& entries, wchar_t separator);

class CommandLineSwitches {
 public:
  CommandLineSwitches();

  // Splits the command line by the platform's rules and skips the program. An argument with a
  // "=" stores the text after its first "=" under the text before it (both as written, either may
  // be empty; a later value replaces an earlier one); any other argument is a plain argument.
  // A second call adds to what is stored.
  void Parse(const std::wstring& commandLine);
  void ParseProcessCommandLine();
  // The value stored for the name (case-sensitive); "" when there is none.
  std::wstring Get(const std::wstring& name) const;
  // True when a plain argument equals the text exactly.
  bool HasPositional(const std::wstring& text) const;

 private:
  std::unordered_map<std::wstring, std::wstring> switches_;
  std::vector<std::wstring> positional_;
};

}  // namespace GAMELAUNCHER
