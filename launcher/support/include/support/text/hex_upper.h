// Upper-case hex texts of byte buffers.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// Two upper-case hex digits per byte; "" for null data or length 0.
std::string BytesToHexUpper(const unsigned char* data, unsigned length);
// The same digits into out, without a terminator; returns 2 x length, or 0 (nothing written)
// when data or out is null or length is 0.
int BytesToHexUpperInto(const unsigned char* data, unsigned length, char* out);

}  // namespace GAMELAUNCHER
