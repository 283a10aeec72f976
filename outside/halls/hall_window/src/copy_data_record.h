// What a WM_COPYDATA message brought, as a line of the hall window's record.
#pragma once

#include <nlohmann/json.hpp>

#include "windows.h"

namespace hall_window {

// The payload's size the halls expect: int32 type, 260 UTF-16 units of text, int32 length.
constexpr DWORD kHallPayloadBytes = 528;

// dwData and cbData; for a payload of the halls' size also its type, text (up to its first NUL),
// length field and whether the text field is padded (a NUL, then only zeros).
nlohmann::json DescribeCopyData(const COPYDATASTRUCT& data);

}  // namespace hall_window
