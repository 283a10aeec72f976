// Notifications that controls raise, and the interfaces that receive them.
#pragma once

#include <string>

#include "duilib/types.h"

namespace DuiLib {

class CControlUI;

struct TNotifyUI {
  std::wstring sType;        // DUI_MSGTYPE_...
  std::wstring sVirtualWnd;  // always empty: there are no virtual windows here
  CControlUI* pSender = nullptr;
  DWORD dwTimestamp = 0;  // GetTickCount when raised
  POINT ptMouse{0, 0};    // there is no pointer
  WPARAM wParam = 0;
  LPARAM lParam = 0;
};

class INotifyUI {
 public:
  virtual ~INotifyUI() = default;
  virtual void Notify(TNotifyUI& msg) = 0;
};

// Makes the controls of skin elements the toolkit does not know; null skips the element.
class IDialogBuilderCallback {
 public:
  virtual ~IDialogBuilderCallback() = default;
  virtual CControlUI* CreateControl(LPCTSTR pstrClass) = 0;
};

}  // namespace DuiLib
