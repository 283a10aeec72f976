/*
 * Counts, cuts and writes wide text as UTF-16 code units, using Utf16Units for the per-character
 * count. The cut and the writer stop before any character that does not fit whole. Therefore a
 * surrogate pair is never split.
 */
#include "internal/utf16_units.h"

namespace GAMELAUNCHER {

std::size_t Utf16Length(const wchar_t* text, std::size_t count) {
  std::size_t units = 0;
  // The sum is built from Utf16Units for each character, so a character needing a pair counts 2.
  for (std::size_t i = 0; i < count; ++i) units += Utf16Units(text[i]);
  return units;
}

void CutToUtf16Units(std::wstring& text, std::size_t maxUnits) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    units += Utf16Units(text[i]);
    if (units > maxUnits) {
      // The cut falls before the character that crosses the limit. For example, with maxUnits 4095
      // and 4094 units used, a two-unit character is dropped whole.
      text.resize(i);
      return;
    }
  }
}

std::size_t ToUtf16Units(const wchar_t* text, std::size_t count, char16_t* out, std::size_t capacity) {
  std::size_t written = 0;
  for (std::size_t i = 0; i < count; ++i) {
    unsigned long c = static_cast<unsigned long>(text[i]);
    // Lone surrogate values and values past U+10FFFF are written as U+FFFD.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = 0xFFFD;
    if (c > 0xFFFF) {
      // The loop stops rather than write half a pair. The return value counts only the units that
      // were written.
      if (written + 2 > capacity) break;
      c -= 0x10000;
      // For example, 0x1F600 minus 0x10000 gives 0xF600: the high unit is 0xD800 + 0x3D = D83D,
      // and the low unit is 0xDC00 + 0x200 = DE00.
      out[written++] = static_cast<char16_t>(0xD800 + (c >> 10));
      out[written++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      if (written + 1 > capacity) break;
      out[written++] = static_cast<char16_t>(c);
    }
  }
  return written;
}

}  // namespace GAMELAUNCHER
