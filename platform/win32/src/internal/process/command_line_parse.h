// The Windows command-line rules, for the process's command line and for programs we start.
#pragma once

#include <string>
#include <vector>

namespace win32_impl {

// Splits text into arguments; with programFirst the first one follows the program-name rule
// (see CommandLineToArgvW).
std::vector<std::wstring> SplitCommandLine(const std::wstring& text, bool programFirst);

// Writes a program name so that the program-name rule reads it back (double quotes in it are
// dropped: that rule cannot carry them). Later arguments: win32_standin::QuoteArgument.
std::wstring QuoteProgramName(const std::wstring& name);

}  // namespace win32_impl
