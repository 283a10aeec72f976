/*
 * A plain launcher window. It creates itself from the window configuration, asks the host to exit
 * when requested, and passes every custom message to the base launcher handling.
 */
#include "core/app/windows/common_launcher_wnd.h"

#include <utility>

namespace GAMELAUNCHER {

bool CommonLauncherWnd::CreateWnd(std::shared_ptr<WndConfig> config) {
  LauncherWndBase::CreateWnd(std::move(config));
  DWORD style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | WS_DLGFRAME | WS_SYSMENU;
  // With wnd_visible at 0, the window is created hidden.
  if (wndVisible() != 0) style |= WS_VISIBLE;
  Create(nullptr, title().c_str(), style, 0);
  return IsWindow(m_hWnd) != FALSE;
}

void CommonLauncherWnd::RequestExit() { host().ExitApp(true, true); }

LRESULT CommonLauncherWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  return HandleLauncherMessage(uMsg, wParam, lParam, bHandled);
}

}  // namespace GAMELAUNCHER
