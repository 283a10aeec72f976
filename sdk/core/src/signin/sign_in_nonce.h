// The sign-in nonce: 16 bytes of the system's CSPRNG as 32 lower-case hex digits.
#pragma once

#include <optional>
#include <string>

namespace PelmorSDKPC {

// Nothing when the generator cannot give the bytes.
std::optional<std::string> makeSignInNonce();

}  // namespace PelmorSDKPC
