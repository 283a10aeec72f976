// The payload of every WM_COPYDATA message to a partner hall's window: 528 bytes, little-endian.
#pragma once

#include <cstdint>
#include <string>

namespace GAMELAUNCHER {

struct HallCopyData {
  int32_t type;
  // UTF-16 text ending in a NUL, the rest zero.
  char16_t text[260];
  // Characters of text before its NUL.
  int32_t length;
};
static_assert(sizeof(HallCopyData) == 528, "the hall reads 528 bytes");

// A text of 260 characters or more is cut to the 259 that fit before the NUL.
HallCopyData MakeHallCopyData(int32_t type, const std::wstring& text);

}  // namespace GAMELAUNCHER
