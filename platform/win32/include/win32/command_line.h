// The process's command line, and splitting a command line into arguments.
#pragma once

#include <string>

#include "win32/types.h"

// The process's real arguments (/proc/self/cmdline) in one text, quoted so that
// CommandLineToArgvW gives the same arguments back. The same buffer on every call; not to be
// freed. An argv[0] holding a double quote loses it: the program-name rule cannot carry one.
LPWSTR GetCommandLineW();
// GetCommandLineW in the ANSI code page, which is UTF-8 here. The same buffer on every call; not
// to be freed.
LPSTR GetCommandLineA();

// Splits by the Windows rules. The first argument is the program name: up to the first blank or
// tab, or between a leading pair of double quotes, with no escapes. The others are separated by
// blanks and tabs; double quotes group and are removed; 2n backslashes before a quote give n
// backslashes and the quote groups, 2n+1 give n backslashes and a literal quote, backslashes
// elsewhere are literal; inside quotes, "" gives a literal quote and ends the quoted part.
// An empty command line gives the executable's path. The array and its texts are one block,
// freed with LocalFree. Null with ERROR_INVALID_PARAMETER when argumentCount is null.
LPWSTR* CommandLineToArgvW(LPCWSTR commandLine, int* argumentCount);

namespace win32_standin {

// Writes an argument after the program name so that CommandLineToArgvW reads it back unchanged.
std::wstring QuoteArgument(const std::wstring& argument);

}  // namespace win32_standin
