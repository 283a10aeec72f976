// HMAC-SHA256 as 64 lower-case hex digits, as the stand-in's signed routes and sign-in codes use it.
#pragma once

#include <string>

namespace services {

// Empty when OpenSSL fails.
std::string HmacSha256Hex(const std::string& key, const std::string& data);

}  // namespace services
