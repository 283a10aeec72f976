// Decoding hex texts.
#pragma once

namespace GAMELAUNCHER {

// Decodes each pair of hex digits (either case) into one byte of out, without a terminator.
// False when hex or out is null, the length of hex is odd, outSize is below half of it, or a
// character is not a hex digit (the bytes before it stay decoded).
bool HexToBytes(const char* hex, char* out, unsigned outSize);

}  // namespace GAMELAUNCHER
