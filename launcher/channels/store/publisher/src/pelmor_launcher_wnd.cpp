#include "channels/store/publisher/pelmor_launcher_wnd.h"

#include <utility>

#include "channels/store/publisher/pelmor_sdk_helper.h"
#include "core/app/windows/window_messages.h"

namespace GAMELAUNCHER {

DUI_BEGIN_MESSAGE_MAP(PelMorLauncherWnd, LauncherWndBase)
DUI_ON_CLICK_CTRNAME(L"closebtn", OnCloseClick)
DUI_ON_CLICK_CTRNAME(L"retrybtn", OnRetryClick)
DUI_END_MESSAGE_MAP()

PelMorLauncherWnd::PelMorLauncherWnd(LauncherWndHost* host) : LauncherWndBase(host) {
  keepCloseButton_ = true;
  // The close button or the game's exit ends this launcher, not the title bar's close.
  ignoreSystemClose_ = true;
}

bool PelMorLauncherWnd::CreateWnd(std::shared_ptr<WndConfig> config) {
  LauncherWndBase::CreateWnd(std::move(config));
  return CreatePopupWindow();
}

void PelMorLauncherWnd::InitWindow() {
  LauncherWndBase::InitWindow();
  host().BindInstanceWnd(m_hWnd, kActivateMessage, kCommandLineMessage);
}

LRESULT PelMorLauncherWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  return HandleLauncherMessage(uMsg, wParam, lParam, bHandled);
}

void PelMorLauncherWnd::OnCommandLine(std::wstring commandLine) {
  PelMorSdkHelper::GetInstance().HandleCommandLine(commandLine);
}

void PelMorLauncherWnd::OnCloseClick(DuiLib::TNotifyUI& /*msg*/) { host().ExitApp(true, true); }

void PelMorLauncherWnd::OnRetryClick(DuiLib::TNotifyUI& /*msg*/) {
  // Back from the error layout to the progress, then the whole start again.
  PostRefresh(0);
  host().StartProgram();
}

}  // namespace GAMELAUNCHER
