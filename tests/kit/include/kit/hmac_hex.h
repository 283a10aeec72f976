// HMAC-SHA256 as 64 lower-case hex digits: what the services stand-in's signed routes check and
// its sign-in page issues as codes, computed on the test's side to compare with.
#pragma once

#include <string>

namespace kit {

std::string HmacSha256Hex(const std::string& key, const std::string& data);

// The code the stand-in's sign-in page issues under key for an attempt's nonce (its "codeKey").
inline std::string SignInCodeFor(const std::string& key, const std::string& nonce) {
  return "code-" + HmacSha256Hex(key, nonce);
}

}  // namespace kit
