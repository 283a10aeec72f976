#include "utf8_validator.h"

namespace hallnet {

bool Utf8Validator::Feed(std::string_view bytes) {
  for (char c : bytes) {
    if (broken_) return false;
    auto byte = static_cast<unsigned char>(c);
    if (pending_ > 0) {
      broken_ = byte < low_ || byte > high_;
      --pending_;
      low_ = 0x80;
      high_ = 0xBF;
    } else if (byte >= 0xC2 && byte <= 0xDF) {
      pending_ = 1;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      pending_ = 2;
      if (byte == 0xE0) low_ = 0xA0;   // overlong below U+0800
      if (byte == 0xED) high_ = 0x9F;  // surrogates U+D800..U+DFFF
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      pending_ = 3;
      if (byte == 0xF0) low_ = 0x90;   // overlong below U+10000
      if (byte == 0xF4) high_ = 0x8F;  // past U+10FFFF
    } else {
      broken_ = byte >= 0x80;  // a stray continuation byte, C0, C1 or F5..FF
    }
  }
  return !broken_;
}

bool IsValidUtf8(std::string_view bytes) {
  Utf8Validator validator;
  return validator.Feed(bytes) && validator.Complete();
}

}  // namespace hallnet
