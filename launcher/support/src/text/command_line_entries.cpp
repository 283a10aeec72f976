/*
 * Splits a command line into arguments with CommandLineToArgvW, copies them into strings and frees
 * the array with LocalFree. The program name is kept as the first entry, and a failed split gives
 * an empty vector.
 */
#include "support/text/command_line_entries.h"

#include "windows.h"

namespace GAMELAUNCHER {

std::vector<std::wstring> CommandLineEntries(const std::wstring& commandLine) {
  int count = 0;
  LPWSTR* arguments = CommandLineToArgvW(commandLine.c_str(), &count);
  if (!arguments) return {};
  std::vector<std::wstring> entries(arguments, arguments + count);
  LocalFree(arguments);
  return entries;
}

}  // namespace GAMELAUNCHER
