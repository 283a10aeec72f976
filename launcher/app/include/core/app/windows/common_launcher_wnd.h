// The plain launcher window (skin XML_LAUNCHER): what every channel window shows on top of the
// base.
#pragma once

#include "core/app/windows/launcher_wnd_base.h"

namespace GAMELAUNCHER {

class CommonLauncherWnd : public LauncherWndBase {
 public:
  explicit CommonLauncherWnd(LauncherWndHost* host = nullptr) : LauncherWndBase(host) {}

  bool CreateWnd(std::shared_ptr<WndConfig> config) override;
  // Asks the application for the orderly exit.
  void RequestExit();

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"CommonLauncherWnd"; }
  std::wstring GetSkinFile() override { return L"XML_LAUNCHER"; }
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
};

}  // namespace GAMELAUNCHER
