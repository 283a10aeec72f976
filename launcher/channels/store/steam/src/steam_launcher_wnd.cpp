/*
 * The Steam channel's launcher window: a popup that stays hidden, hands its custom messages to the
 * base's launcher handling, and exits the app when the hall link is lost. The retry button
 * refreshes the window and starts the program again, and the close button exits.
 */
#include "channels/store/steam/steam_launcher_wnd.h"

#include <utility>

#include "core/app/app/exit_codes.h"
#include "core/app/windows/window_messages.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kWindowStyle = WS_POPUPWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_DLGFRAME;

}  // namespace

DUI_BEGIN_MESSAGE_MAP(SteamLauncherWnd, LauncherWndBase)
DUI_ON_CLICK_CTRNAME(L"closebtn", OnCloseClick)
DUI_ON_CLICK_CTRNAME(L"retrybtn", OnRetryClick)
DUI_END_MESSAGE_MAP()

SteamLauncherWnd::SteamLauncherWnd(LauncherWndHost* host) : LauncherWndBase(host) { ignoreSystemClose_ = true; }

bool SteamLauncherWnd::CreateWnd(std::shared_ptr<WndConfig> config) {
  LauncherWndBase::CreateWnd(std::move(config));
  // The window is visible at creation only when the window settings ask for it.
  const DWORD style = wndVisible() != 0 ? kWindowStyle | WS_VISIBLE : kWindowStyle;
  Create(nullptr, title().c_str(), style, WS_EX_LEFT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  // Success depends only on whether Create produced a window.
  return IsWindow(m_hWnd) != FALSE;
}

void SteamLauncherWnd::ShowLauncher(const bool& /*show*/) {
  DV_CHECK_THREAD(uiThread(), "SteamLauncherWnd");
  // Every request, show or hide, hides the window.
  if (IsWindow(m_hWnd)) ShowWindow(m_hWnd, SW_HIDE);
}

void SteamLauncherWnd::InitWindow() {
  LauncherWndBase::InitWindow();
  // Hands the window and the activate and command-line message ids to the host.
  host().BindInstanceWnd(m_hWnd, kActivateMessage, kCommandLineMessage);
}

LRESULT SteamLauncherWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  return HandleLauncherMessage(uMsg, wParam, lParam, bHandled);
}

void SteamLauncherWnd::OnActionRetry() {
  StartRetryTimer();
  StartConnectTimeout();
}

void SteamLauncherWnd::OnReadyToStart() { host().StartProgram(); }

void SteamLauncherWnd::OnHallConnect(const bool& ok) {
  ready_ = ok;
  // A failed connect exits with kExitHallLinkLost.
  if (!ok) ExitWithNotice(kExitHallLinkLost, L"disconnect");
}

void SteamLauncherWnd::OnHallDisconnect(const bool& wasConnected) {
  ready_ = false;
  StopStartPoll();
  // A drop before any connection only stops the start poll; after a connection it also exits.
  if (wasConnected) ExitWithNotice(kExitHallLinkLost, L"disconnect");
}

void SteamLauncherWnd::OnCloseClick(DuiLib::TNotifyUI& /*msg*/) { host().ExitApp(true, true); }

void SteamLauncherWnd::OnRetryClick(DuiLib::TNotifyUI& /*msg*/) {
  PostRefresh(0);
  host().StartProgram();
}

}  // namespace GAMELAUNCHER
