// Plain base64 codecs without line breaks: C buffers, file streams and strings.
#pragma once

#include <cstdio>
#include <string>

namespace GAMELAUNCHER {

// Standard base64 of the bytes into out with "=" padding and a NUL (an empty input writes only
// the NUL); out holds 4 characters per started group of 3 bytes and the NUL. Returns out.
char* Base64EncodeBuffer(const unsigned char* data, char* out, int length);
// Decodes groups of four characters while a group starts with a character other than NUL; a
// character outside the alphabet counts as 63; "=" in third place ends with one byte, in fourth
// place with two. A last group of 2 or 3 characters gives 1 or 2 bytes. Returns the bytes written.
int Base64DecodeBuffer(const char* text, char* out);
// The base64 of the whole input stream, in chunks of 2049 bytes so padding comes only at the end.
// Returns the input's end-of-file indication.
int Base64EncodeFile(FILE* in, FILE* out);
// Decodes a base64 stream in blocks of 2048 characters (CR and LF skipped); "=" ends a block's
// decoding. Returns the input's end-of-file indication.
int Base64DecodeFile(FILE* in, FILE* out);
// RFC 4648 base64 with "=" padding and no line breaks; with urlSafe, the URL alphabet's "-" and
// "_" stand for "+" and "/".
std::string Base64EncodeString(const std::string& data, bool urlSafe);

}  // namespace GAMELAUNCHER
