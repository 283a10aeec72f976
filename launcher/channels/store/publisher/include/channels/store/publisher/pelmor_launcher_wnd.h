// The publisher channel's launcher window (skin XML_LAUNCHER): the progress area with its close
// button always shown, and no way out through the title bar's close (Alt+F4). From its creation on,
// the return links of second launches (from the SDK's payment page, say) reach the SDK through it.
//
// Threads: UI thread, apart from the setters LauncherWndBase lets any thread call.
#pragma once

#include <memory>
#include <string>

#include "core/app/windows/launcher_wnd_base.h"

namespace GAMELAUNCHER {

class PelMorLauncherWnd : public LauncherWndBase {
 public:
  // host: null takes the application's.
  explicit PelMorLauncherWnd(LauncherWndHost* host = nullptr);

  // A borderless pop-up, shown unless the settings hide it; true when the window exists.
  bool CreateWnd(std::shared_ptr<WndConfig> config) override;

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"PelMorLauncherWndClass"; }
  std::wstring GetSkinFile() override { return L"XML_LAUNCHER"; }
  void InitWindow() override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void OnCommandLine(std::wstring commandLine) override;

 private:
  void OnCloseClick(DuiLib::TNotifyUI& msg);
  void OnRetryClick(DuiLib::TNotifyUI& msg);

  DUI_DECLARE_MESSAGE_MAP()
};

}  // namespace GAMELAUNCHER
