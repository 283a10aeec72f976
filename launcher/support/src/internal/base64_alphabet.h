// The standard base64 alphabet of RFC 4648 and its reverse table.
#pragma once

#include <array>

namespace GAMELAUNCHER {

inline constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The value of each byte in the alphabet, -1 for bytes outside it.
const std::array<signed char, 256>& Base64Values();

}  // namespace GAMELAUNCHER
