// The command line the Swjoy hall starts the launcher with: "--key=value" entries after the
// program path. Only --winid (the hall's window, in decimal) and --token are used later; the
// others are kept as the hall gave them.
#pragma once

#include <string>

namespace GAMELAUNCHER {

struct SwjoyHallArgs {
  std::wstring winId;
  std::wstring token;
  std::wstring source;
  std::wstring serverId = L"0";  // "0" also when given empty
  std::wstring fcExt;
};

struct SwjoyHallArgsResult {
  int count = 0;          // the entries the line split into, the program path included
  bool hallArgs = false;  // entries after the program path
  SwjoyHallArgs args;
};

// Splits the line by the Windows rules. Each entry is cut at its first "=" (none: an empty
// value); a later entry of the same key wins; keys compare exactly.
SwjoyHallArgsResult ParseSwjoyHallArgs(const std::wstring& commandLine);

// The line as MaskCommandLineSecrets shows it, --token and --fcext among its secrets: what the log may show.
std::wstring MaskedSwjoyCommandLine(const std::wstring& commandLine);

}  // namespace GAMELAUNCHER
