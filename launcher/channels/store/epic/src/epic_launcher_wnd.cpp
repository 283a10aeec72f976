#include "channels/store/epic/epic_launcher_wnd.h"

#include <utility>

#include "core/app/windows/window_messages.h"

namespace GAMELAUNCHER {

DUI_BEGIN_MESSAGE_MAP(EpicLauncherWnd, LauncherWndBase)
DUI_ON_CLICK_CTRNAME(L"closebtn", OnCloseClick)
DUI_ON_CLICK_CTRNAME(L"retrybtn", OnRetryClick)
DUI_END_MESSAGE_MAP()

EpicLauncherWnd::EpicLauncherWnd(LauncherWndHost* host) : LauncherWndBase(host) {
  // The game's exit ends this launcher, not the title bar's close.
  ignoreSystemClose_ = true;
}

bool EpicLauncherWnd::CreateWnd(std::shared_ptr<WndConfig> config) {
  LauncherWndBase::CreateWnd(std::move(config));
  return CreatePopupWindow();
}

void EpicLauncherWnd::InitWindow() {
  LauncherWndBase::InitWindow();
  host().BindInstanceWnd(m_hWnd, kActivateMessage, kCommandLineMessage);
}

LRESULT EpicLauncherWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  return HandleLauncherMessage(uMsg, wParam, lParam, bHandled);
}

void EpicLauncherWnd::OnActionRetry() { StartRetryTimer(); }

void EpicLauncherWnd::OnReadyToStart() { host().StartProgram(); }

void EpicLauncherWnd::OnCloseClick(DuiLib::TNotifyUI& /*msg*/) { host().ExitApp(true, true); }

void EpicLauncherWnd::OnRetryClick(DuiLib::TNotifyUI& /*msg*/) {
  // Back from the error layout to the progress, then the whole start again.
  PostRefresh(0);
  host().StartProgram();
}

}  // namespace GAMELAUNCHER
