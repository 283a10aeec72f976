// Secrets known by value: a channel hands each secret it receives (a token, ticket, key, password
// or code) here as soon as it holds it, and from then on the launcher log shows *** wherever that
// value stands, whatever the line that carries it.
#pragma once

#include <string>
#include <string_view>

namespace GAMELAUNCHER {

// Values shorter than four characters are not kept: masking them would hide ordinary numbers and
// words. The newest 256 values are kept.
void MaskInLog(std::string_view utf8Secret);
void MaskInLog(std::wstring_view secret);

// The text with every kept value replaced by ***, the longer values first.
void MaskLoggedSecrets(std::wstring& text);

}  // namespace GAMELAUNCHER
