// Texts that go into a request header, such as the access token of the Authorization header.
#pragma once

#include <string>

namespace PelmorSDKPC {

// False when the text holds CR, LF or NUL: in a header line they would end the line early and let
// the rest pass for headers of its own.
inline bool fitsInHeaderLine(const std::string& text) {
  return text.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

}  // namespace PelmorSDKPC
