// The web halls' command line: arguments after the program name, each split at its first "="
// into key and value ("/flag=CODE" carries the one-time login code).
#pragma once

#include <map>
#include <string>
#include <vector>

namespace GAMELAUNCHER {

inline constexpr wchar_t kFlagKey[] = L"/flag";

// The arguments of the command line as the Windows rules split it, the program name included.
std::vector<std::wstring> CommandLineArguments(const std::wstring& commandLine);
// Key before the first "=", value after it (an argument without one is a key with an empty
// value); a later key replaces the value of an earlier one. The program name is not looked at.
std::map<std::wstring, std::wstring> ArgumentPairs(const std::vector<std::wstring>& arguments);
// The arguments joined by blanks for the log, their secrets masked as every command line's, the
// "/flag" code among them.
std::wstring MaskedArguments(const std::vector<std::wstring>& arguments);

}  // namespace GAMELAUNCHER
