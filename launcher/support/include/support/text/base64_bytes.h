// The base64 codec of the AES helpers (standard alphabet), with its checks.
#pragma once

#include <string>

namespace GAMELAUNCHER {

// Decodes quanta of four characters within the first `length` characters: a CR or LF where a
// quantum would start is skipped; "=" in third or fourth place ends the quantum early; a last
// quantum of 2 or 3 characters gives 1 or 2 bytes. A character outside the alphabet counts as 0
// (nothing is validated: check with IsBase64Text first). Adds each byte written to *count and
// returns the final *count.
int Base64DecodeBytes(const char* input, int length, char* output, int* count);
// Full groups of three give four characters, with "\r\n" after every 76 of them (also at the very
// end when they end a line exactly); then the padded tail, never followed by a line break.
std::string Base64EncodeBytes(const unsigned char* data, int length);
// Non-null, non-empty, a multiple of 4 long, and only letters, digits, "+", "/" and "=".
bool IsBase64Text(const char* text);
// The same test on the first min(n, length) characters.
bool IsBase64TextPrefix(const char* text, unsigned n);
// The length up to the terminator; 0 for null.
int CStrLength(const char* text);

}  // namespace GAMELAUNCHER
