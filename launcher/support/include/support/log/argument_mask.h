// Hides secrets in "name=value" texts bound for a log: the items of a form or query string, the
// arguments of a command line. Here a code (a login or authorisation code) is a secret too.
#pragma once

#include <string>
#include <string_view>

namespace GAMELAUNCHER {

// The items separated by "&", each with the value after its first "=" replaced by *** when its
// name mentions a secret (NamesASecret) or a code; items without "=" are kept.
std::string MaskFormSecrets(std::string_view text);
// The command line's arguments as the Windows rules split them, joined by blanks, with the same
// rule for each "name=value" or "name:value" argument ("--token=T", "key:K"); a value kept has
// its own form items masked (an address with a query).
std::wstring MaskCommandLineSecrets(const std::wstring& commandLine);
// The text with every address in it ("scheme://...", up to a blank, a quote or an angle bracket)
// keeping its query's names and showing each value as ***: "?a=1&token" becomes "?a=***&***". A
// comma, semicolon, full stop or closing bracket that ends the address is no part of it.
std::wstring MaskUrlQueryValues(std::wstring_view text);

}  // namespace GAMELAUNCHER
