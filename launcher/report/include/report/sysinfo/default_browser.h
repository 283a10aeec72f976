// The user's default web browser: its executable's file name and file version.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// The "ProgId" of the user's http choice names a class whose "shell\open\command" (under
// HKEY_LOCAL_MACHINE "SOFTWARE\Classes", else only when that key is missing under
// HKEY_CURRENT_USER) holds the command line. Both values must be REG_SZ or REG_EXPAND_SZ texts of
// whole characters ending with a terminator, of at most 512 characters.
//
// False, outputs unchanged, when there is no command. Otherwise true: the executable is taken to
// be the text after the command's first character (its opening quote) up to three characters past
// the last '.', and when that file exists, fileName is its name and version its file version
// ("unknown_version" without a version resource); when it does not, the outputs stay unchanged.
bool GetDefaultBrowser(std::wstring& fileName, std::wstring& version);

}  // namespace GAMELAUNCHER
