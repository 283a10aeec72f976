// Rectangles, in the order left, top, right, bottom.
#pragma once

#include "win32/types.h"

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};
using LPRECT = RECT*;
using LPCRECT = const RECT*;
