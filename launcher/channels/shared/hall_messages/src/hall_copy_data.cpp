#include "channels/shared/hall_messages/hall_copy_data.h"

#include <algorithm>

#include "support/text/utf16_text.h"

namespace GAMELAUNCHER {
namespace {

bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

}  // namespace

HallCopyData MakeHallCopyData(int32_t type, const std::wstring& text) {
  HallCopyData data{};
  data.type = type;
  constexpr size_t kRoom = sizeof data.text / sizeof data.text[0] - 1;
  const std::u16string units = WideToUtf16(text);
  size_t length = std::min(units.size(), kRoom);
  // A pair cut in half would leave the hall a lone high surrogate.
  if (length < units.size() && IsLowSurrogate(units[length])) --length;
  std::copy_n(units.begin(), length, data.text);
  data.length = static_cast<int32_t>(length);
  return data;
}

}  // namespace GAMELAUNCHER
