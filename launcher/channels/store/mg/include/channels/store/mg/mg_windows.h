// The MG channel's two small windows: the transparent 1 x 1 top window kept in front of the game
// while the SDK's own windows are up (so they open in front), and the box shown instead of the
// store when an only-Microsoft payment comes from a token with too many privileges, whose apply
// button opens the MG support site. Both delete themselves when their window goes.
//
// Threads: UI thread.
#pragma once

#include <string>

#include "UIlib.h"
#include "core/app/windows/wnd_base.h"

namespace GAMELAUNCHER {

class MgLoginTopWnd : public DuiLib::WindowImplBase {
 public:
  // Makes a new one; its handle, null when no window could be made. Close it with WM_CLOSE.
  static HWND Create();

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"MGLoginTopWndClass"; }
  std::wstring GetSkinFile() override { return L"XML_MICROSOFTMG_TRANSBK"; }
  void OnFinalMessage(HWND hWnd) override;
};

class MgBoxShowWnd : public WndBase {
 public:
  // Shows a new box, centred, in front; returns at once with its handle (null: none was made).
  static HWND Show();

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"MicrosoftMGBoxShowClass"; }
  std::wstring GetSkinFile() override { return L"XML_MICROSOFTMG_BOXSHOW"; }
  // None of the launcher's registered messages act on the box.
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void OnFinalMessage(HWND hWnd) override;

 private:
  void OnApply(DuiLib::TNotifyUI& msg);
  void OnCancel(DuiLib::TNotifyUI& msg);

  DUI_DECLARE_MESSAGE_MAP()
};

}  // namespace GAMELAUNCHER
