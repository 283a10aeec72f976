// Sign-in codes bound to the attempt they were issued for: a stand-in sign-in page hands out the
// code of the nonce it was given, and a token route takes a code only together with that nonce, as
// an identity service checks a code exchange. The code is the HMAC-SHA256 of the nonce under the
// script's key, so the stand-in keeps no table of codes.
#pragma once

#include <string>

namespace services {

struct CodeCheck {
  std::string key;
};

// The code a page issues under the key for an attempt's nonce.
std::string CodeFor(const std::string& key, const std::string& nonce);

// True when body is a JSON object whose string members "code" and "nonce" belong together.
bool CodeFitsNonce(const CodeCheck& check, const std::string& body);

}  // namespace services
