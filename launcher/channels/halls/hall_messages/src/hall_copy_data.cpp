/*
 * Packs a message type and text into the fixed-size HallCopyData, converting the text to UTF-16
 * and cutting it to fit the buffer.
 */
#include "channels/halls/hall_messages/hall_copy_data.h"

#include <algorithm>

namespace GAMELAUNCHER {

HallCopyData MakeHallCopyData(int32_t type, const std::wstring& text) {
  // Zero-filling, together with kRoom keeping one slot free, leaves a zero unit after the last one
  // written.
  HallCopyData data{};
  data.type = type;
  constexpr size_t kRoom = sizeof data.text / sizeof data.text[0] - 1;
  // UTF-16 units; a character outside the basic plane takes two, and is never split.
  size_t units = 0;
  for (wchar_t c : text) {
    const auto point = static_cast<uint32_t>(c);
    // Only a wchar_t wider than 16 bits can exceed 0xFFFF. Example: U+1F600 gives 0xD83D, then
    // 0xDE00.
    const size_t need = point > 0xFFFF ? 2 : 1;
    // Conversion stops at the first character that does not fit; later, shorter ones are not
    // tried.
    if (units + need > kRoom) break;
    if (need == 2) {
      data.text[units++] = static_cast<char16_t>(0xD800 + ((point - 0x10000) >> 10));
      data.text[units++] = static_cast<char16_t>(0xDC00 + ((point - 0x10000) & 0x3FF));
    } else {
      data.text[units++] = static_cast<char16_t>(point);
    }
  }
  // Counts UTF-16 units, without the zero after them.
  data.length = static_cast<int32_t>(units);
  return data;
}

}  // namespace GAMELAUNCHER
