// Secrets (keys, tokens, codes, nonces) never reach a log line in the clear. maskSecret keeps a
// value's ends so lines can still be told apart: "" gives "***", 1 to 7 bytes "***" and the last
// three, 8 or more the first four, "***" and the last four. maskUrlSecrets masks the values of
// the secret-bearing parameters of a URL's query and fragment (code, state, nonce, tokens, keys),
// and shows its user part, where an address keeps a password, as "***".
#pragma once

#include <string>

namespace PelmorSDKPC {

std::string maskSecret(const std::string& value);
std::string maskUrlSecrets(const std::string& url);

}  // namespace PelmorSDKPC
