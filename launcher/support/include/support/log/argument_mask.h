// Hides secrets in "name=value" texts bound for a log: the items of a form or query string, the
// arguments of a command line. Here a code (a login or authorisation code) is a secret too.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace GAMELAUNCHER {

// The items separated by "&", each with the value after its first "=" replaced by *** when its
// name mentions a secret (NamesASecret) or a code; items without "=" are kept.
std::string MaskFormSecrets(std::string_view text);
// The command line's entries as the Windows rules split them, joined by blanks: what a log may show
// of the line. After a secret's name its value shows ***, wherever the partner put it: in the same
// entry after any separator ("token=T", "token:T", "\"token = T\""), in the next entry when the
// name's entry ends in its separator ("token= T") or is the name alone ("token T"), also past a
// separator standing alone ("token = T"). A name is read past any leading punctuation, white space
// or byte-order mark, percent-decoded and without case; it is a secret when it mentions one or a
// code (as MaskFormSecrets) or is one of secretNames, read the same way ("/onetime_token" names
// "ONETIME%5FTOKEN"). Another name's value shows its items (separated by "&" or blanks) by the same
// rule: "url=https://h/?a=1&token=***". An empty value stays empty. An entry taken as the
// value of the one before is still read for a name ("key= -token: T" hides T too).
std::wstring MaskCommandLineSecrets(const std::wstring& commandLine, const std::vector<std::wstring>& secretNames = {});
// The same for a line already split into its entries.
std::wstring MaskCommandLineSecrets(const std::vector<std::wstring>& entries,
                                    const std::vector<std::wstring>& secretNames = {});
// The text with every address in it ("scheme://...", up to a blank, a quote or an angle bracket)
// keeping its query's names and showing each value as ***: "?a=1&token" becomes "?a=***&***". A
// comma, semicolon, full stop or closing bracket that ends the address is no part of it.
std::wstring MaskUrlQueryValues(std::wstring_view text);

}  // namespace GAMELAUNCHER
