// The small base64 codec of the per-account cache folder names and the store channels' request
// data. Its encoder writes CR LF after every 72 characters and always ends with "=" (an input
// whose length is a multiple of 3 gets one all the same: folder names on disk carry it).
#pragma once

#include <string>

namespace GAMELAUNCHER {

class Base64 {
 public:
  Base64();
  virtual ~Base64();
  Base64(const Base64&) = delete;
  Base64& operator=(const Base64&) = delete;

  // Writes the text and a NUL into out, which holds 4 characters per started group of 3 bytes,
  // 2 per line break, the "=" and the NUL. Always returns 1.
  virtual int Encode(const unsigned char* data, int length, char* out);
  // Decodes up to the first "=" or character outside the alphabet, skipping CR and LF; a last
  // group of 2 or 3 characters gives 1 or 2 bytes.
  std::string Decode(const std::string& text);
};

}  // namespace GAMELAUNCHER
