// Bytes as the log and the handshake need them.
#pragma once

#include <string>
#include <string_view>

namespace qqlobby {

bool IsUtf8(std::string_view bytes);
std::string ToBase64(std::string_view bytes);

}  // namespace qqlobby
