#include "support/text/command_line_switches.h"

#include <algorithm>

#include "windows.h"

namespace GAMELAUNCHER {

std::vector<std::wstring> CommandLineArguments(const std::wstring& commandLine) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(commandLine.c_str(), &count);
  if (!arguments) return {};
  std::vector<std::wstring> entries(arguments, arguments + count);
  LocalFree(arguments);
  return entries;
}

CommandLineSwitches::CommandLineSwitches() : switches_(8) { switches_.max_load_factor(1.0f); }

void CommandLineSwitches::Parse(const std::wstring& commandLine) {
  const std::vector<std::wstring> arguments = CommandLineArguments(commandLine);
  for (std::size_t i = 1; i < arguments.size(); ++i) {
    const std::wstring& argument = arguments[i];
    std::size_t equals = argument.find(L'=');
    if (equals == std::wstring::npos) {
      positional_.push_back(argument);
    } else {
      switches_[argument.substr(0, equals)] = argument.substr(equals + 1);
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
