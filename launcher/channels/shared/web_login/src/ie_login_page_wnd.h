// The page window of IeLoginWnd: the browser control on the login page, owned by the frame, whose
// completed documents it reports to the frame.
#pragma once

#include <string>

#include "UIlib.h"

namespace GAMELAUNCHER {

class IeLoginWnd;

// Posted to the frame for every completed document.
inline constexpr UINT kIeLoginPageCompleted = WM_USER + 5;
// Posted to the frame once a landing code is waiting in it.
inline constexpr UINT kIeLoginCodeFound = WM_USER + 6;

class IeLoginPageWnd : public DuiLib::WindowImplBase, public DuiLib::CWebBrowserEventHandler {
 public:
  IeLoginPageWnd(IeLoginWnd& frame, std::wstring url) : frame_(frame), url_(std::move(url)) {}

  void DocumentComplete(DuiLib::CWebBrowserUI* browser, DuiLib::LPCTSTR url) override;

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override;
  std::wstring GetSkinFile() override { return L"XML_MAIN_WINDOW_IE"; }
  void InitWindow() override;
  void OnFinalMessage(HWND hWnd) override;

 private:
  IeLoginWnd& frame_;  // the owner, which outlives this window
  const std::wstring url_;
};

}  // namespace GAMELAUNCHER
