// The work area of the screen that centred windows are kept in. The platform has no monitors, so
// the process has one work area: 1920 x 1040 at the origin until set.
#pragma once

#include "duilib/types.h"

namespace DuiLib {

RECT GetWorkArea();
void SetWorkArea(const RECT& rcWork);

}  // namespace DuiLib
