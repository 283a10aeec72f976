// Hides secrets in texts bound for a log or the debugger output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace GAMELAUNCHER {

// The text with the value of every JSON member whose name mentions a secret (key, token,
// session, ticket, password, passwd, pwd, secret or sign, without case) replaced by ***; a string
// value keeps its quotes. Objects and arrays are not replaced, their own members are looked at.
// Any text holding JSON members will do, cut off or not valid JSON as a whole: a secret string
// cut off at the end is masked to the end.
std::string MaskSecrets(std::string_view text);

// The words that mention a secret, in lower case.
inline constexpr std::string_view kSecretMarks[] = {"key",    "token",  "session", "ticket", "password",
                                                    "passwd", "secret", "pwd",     "sign"};

// The name mentions a secret (one of the words above, without case).
bool NamesASecret(std::string_view name);
// Where the first of those words to end in the text ends (without case); npos when it holds none.
std::size_t SecretWordEnd(std::string_view text);

}  // namespace GAMELAUNCHER
