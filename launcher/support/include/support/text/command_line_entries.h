// A command line split into its entries.
#pragma once

#include <string>
#include <vector>

namespace GAMELAUNCHER {

// The entries as the platform splits them (Windows rules, quotes taken off), the program first;
// none when the line cannot be split.
std::vector<std::wstring> CommandLineEntries(const std::wstring& commandLine);

}  // namespace GAMELAUNCHER
