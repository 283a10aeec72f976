// Values of skin attributes as skins write them. A null or malformed part reads as 0.
#pragma once

#include "duilib/types.h"

namespace duilib_impl {

// Only "true" is true.
bool ParseBool(DuiLib::LPCTSTR value);
int ParseInt(DuiLib::LPCTSTR value);
// "left,top,right,bottom"
RECT ParseRect(DuiLib::LPCTSTR value);
// "cx,cy"
DuiLib::CDuiSize ParseSize(DuiLib::LPCTSTR value);
// Hexadecimal ARGB, with or without a leading '#' or "0x": "#FF565656".
DWORD ParseColor(DuiLib::LPCTSTR value);
// "left,top,right,bottom" as fractions.
DuiLib::TPercentInfo ParsePercent(DuiLib::LPCTSTR value);

}  // namespace duilib_impl
