// Checks that bytes are UTF-8 as RFC 3629 defines it, a piece at a time, so a code point may be
// split across the pieces.
#pragma once

#include <string_view>

namespace hallnet {

class Utf8Validator {
 public:
  // Takes the next piece; false once the bytes so far can no longer begin valid UTF-8.
  bool Feed(std::string_view bytes);
  // True when every byte fed so far forms whole, valid code points.
  bool Complete() const { return !broken_ && pending_ == 0; }

 private:
  bool broken_ = false;
  int pending_ = 0;  // continuation bytes the current code point still needs
  // The range of the next continuation byte; narrower after some lead bytes, which rules out
  // overlong forms, surrogates and code points past U+10FFFF.
  unsigned char low_ = 0x80;
  unsigned char high_ = 0xBF;
};

// True when the bytes are whole, valid UTF-8.
bool IsValidUtf8(std::string_view bytes);

}  // namespace hallnet
