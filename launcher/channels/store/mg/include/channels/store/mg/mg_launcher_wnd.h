// The MG channel's launcher window (skin XML_MICROSOFTSTORE_LAUNCHER): the progress area, close,
// retry and direct-play buttons, and the service and join buttons placed from the settings. The
// title bar's close does nothing; a refused or lost hall link shows the "disconnect" notice.
//
// Threads: UI thread, apart from the setters LauncherWndBase lets any thread call.
#pragma once

#include <memory>

#include "core/app/windows/launcher_wnd_base.h"

namespace GAMELAUNCHER {

class MgLauncherWnd : public LauncherWndBase {
 public:
  // host: null takes the application's.
  explicit MgLauncherWnd(LauncherWndHost* host = nullptr);

  bool CreateWnd(std::shared_ptr<WndConfig> config) override;

 protected:
  DuiLib::LPCTSTR GetWindowClassName() const override { return L"MicrosoftMGLancherWnd"; }
  std::wstring GetSkinFile() override { return L"XML_MICROSOFTSTORE_LAUNCHER"; }
  void InitWindow() override;
  LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) override;
  void OnActionRetry() override { StartRetryTimer(); }
  bool IsReadyToStart() const override { return ready_; }
  void OnReadyToStart() override;
  void OnHallConnect(const bool& ok) override;
  void OnHallDisconnect(const bool& wasConnected) override;
  void OnWindowInit() override;

 private:
  void OnCloseClick(DuiLib::TNotifyUI& msg);
  void OnRetryClick(DuiLib::TNotifyUI& msg);
  void OnDirectPlayClick(DuiLib::TNotifyUI& msg);
  // The image holds the button's states side by side: normal, then hot and pushed.
  void PlaceButton(const wchar_t* name, const RECT& rect, const wchar_t* image);

  bool ready_ = false;

  DUI_DECLARE_MESSAGE_MAP()
};

}  // namespace GAMELAUNCHER
