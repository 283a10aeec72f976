/*
 * Splits a command line by the Windows rules and reads its arguments as name=value pairs, with a
 * masked form of them for the log.
 */
#include "channels/shared/web_hall/web_hall_args.h"

#include "support/log/argument_mask.h"
#include "support/text/substring.h"
#include "windows.h"

namespace GAMELAUNCHER {

std::vector<std::wstring> CommandLineArguments(const std::wstring& commandLine) {
  int count = 0;
  LPWSTR* split = CommandLineToArgvW(commandLine.c_str(), &count);
  std::vector<std::wstring> arguments;
  if (!split) return arguments;
  arguments.assign(split, split + count);
  // The array comes from CommandLineToArgvW and must be released with LocalFree once it is copied.
  LocalFree(split);
  return arguments;
}

std::map<std::wstring, std::wstring> ArgumentPairs(const std::vector<std::wstring>& arguments) {
  std::map<std::wstring, std::wstring> pairs;
  // Index 0, the program, is skipped; a name given twice keeps its last value.
  for (size_t i = 1; i < arguments.size(); ++i) {
    pairs[SubstringBefore(arguments[i], L"=")] = SubstringAfter(arguments[i], false, L"=");
  }
  return pairs;
}

std::wstring MaskedArguments(const std::vector<std::wstring>& arguments) {
  return MaskCommandLineSecrets(arguments, {kFlagKey});
}

}  // namespace GAMELAUNCHER
