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
// of the line. A secret's name (one mentioning a secret or a code, as MaskFormSecrets, or one of
// secretNames) found anywhere in an entry, after any punctuation ("?", "&", "/", ":", ";", ","),
// hides all that follows it and its separator in the entry: "url=/login?token=***". Where the name
// ends cannot always be told: the rest of its word shows only when one "=" or ":" parts it from a
// value ("key_id=***"); else the mask begins where the secret word ends ("auth_key-S", "auth_keyS"
// and "auth_key-S==" show "auth_key***"). The next entry shows *** too when this one leaves nothing
// of a value after the name: the name alone ("token T"), its separator ("token= T"), marks that
// join a name to its value or enclose an empty one ("token== T", "token=, T"), or a name that may
// have taken all of its entry ("keys T"). Entries of such marks alone, or empty, between a name and
// its value show and leave the value to the entry after them ("token = T", "token= \"\" T"). Names
// are read past case, percent-encoding (however often), full-width forms and invisible marks (a
// byte-order mark); secretNames are read the same way ("/onetime_token" names "ONETIME%5FTOKEN").
// An empty value stays empty. An entry taken as the value of the one before is still read for a
// name ("key= -token: T" hides T too).
std::wstring MaskCommandLineSecrets(const std::wstring& commandLine, const std::vector<std::wstring>& secretNames = {});
// The same for a line already split into its entries.
std::wstring MaskCommandLineSecrets(const std::vector<std::wstring>& entries,
                                    const std::vector<std::wstring>& secretNames = {});
// The text with every address in it ("scheme://...", up to a blank, a quote or an angle bracket)
// keeping its query's names and showing each value as ***: "?a=1&token" becomes "?a=***&***". A
// comma, semicolon, full stop or closing bracket that ends the address is no part of it.
std::wstring MaskUrlQueryValues(std::wstring_view text);

}  // namespace GAMELAUNCHER
