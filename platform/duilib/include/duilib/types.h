// Basic types and names of the toolkit.
#pragma once

#include "windows.h"

namespace DuiLib {

using LPCTSTR = LPCWSTR;

// Where skins and resources come from. Only the plain folder is served here; with any other kind
// every resource read fails.
constexpr int UILIB_FILE = 1;
constexpr int UILIB_ZIP = 2;
constexpr int UILIB_RESOURCE = 3;
constexpr int UILIB_ZIPRESOURCE = 4;

struct CDuiSize {
  LONG cx = 0;
  LONG cy = 0;
};

// A placement inside the parent as fractions of its width and height.
struct TPercentInfo {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;
};

}  // namespace DuiLib

// Notification types.
#define DUI_MSGTYPE_WINDOWINIT L"windowinit"
#define DUI_MSGTYPE_CLICK L"click"
#define DUI_MSGTYPE_SELECTCHANGED L"selectchanged"
#define DUI_MSGTYPE_ITEMSELECT L"itemselect"
