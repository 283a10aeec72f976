// MD5 as 32 lower-case hex digits, as the signed forms of the account services use it.
#pragma once

#include <string>

namespace services {

// Empty when OpenSSL fails.
std::string Md5Hex(const std::string& text);

}  // namespace services
