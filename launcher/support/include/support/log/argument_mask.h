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
// of the line. It fails closed, by one rule:
// - An entry is read for secret words (those of MaskFormSecrets and the words of secretNames) as
//   written and in each of two layers of percent-decoding, past case and full-width forms, every
//   other unit past ASCII dropped. From the end of the first word found, past one "=" or ":" right
//   after it, the entry shows *** ("key_id=1" shows "key***", "url=/a?token=S" "url=/a?token=***").
//   An entry still percent-encoded after the last layer shows *** from its first encoded unit.
// - The next entry shows only *** unless every layer with a secret word plainly gives a value
//   after its last one: an "=" or ":" followed by a letter or digit ("token T", "token== T",
//   "keys T" and "--token-S --winid=1" hide the next entry). An entry so hidden with no letter or
//   digit in some layer hands that on to the entry after it ("token = T").
// - An address's user part shows *** ("https://***@host/p").
std::wstring MaskCommandLineSecrets(const std::wstring& commandLine, const std::vector<std::wstring>& secretNames = {});
// The same for a line already split into its entries.
std::wstring MaskCommandLineSecrets(const std::vector<std::wstring>& entries,
                                    const std::vector<std::wstring>& secretNames = {});
// The text with every address in it ("scheme://...", up to a blank, a quote or an angle bracket)
// showing its user part as *** and keeping its query's names, each value shown as ***:
// "https://u:p@h/?a=1&token" becomes "https://***@h/?a=***&***". A
// comma, semicolon, full stop or closing bracket that ends the address is no part of it.
std::wstring MaskUrlQueryValues(std::wstring_view text);

}  // namespace GAMELAUNCHER
