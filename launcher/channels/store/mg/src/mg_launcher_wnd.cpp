/*
 * Builds the MG launcher window on LauncherWndBase. It is created from the window configuration,
 * binds itself as the instance window, and hands the launcher's messages to the base. ready_
 * follows the hall link and is what IsReadyToStart reports. The close, retry and direct-play
 * buttons go to the host, and the service and join buttons are placed from the configuration after
 * the base has set up the window.
 */
#include "channels/store/mg/mg_launcher_wnd.h"

#include <string>
#include <utility>

#include "core/app/windows/window_messages.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kWindowStyle = WS_POPUPWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_DLGFRAME;

// Builds a DuiLib image attribute that cuts a horizontal slice of the strip: image "a" with 0, 80,
// 30 gives file='a' source='0,0,80,30'.
std::wstring ImageSource(const wchar_t* image, LONG left, LONG right, LONG height) {
  return std::wstring(L"file='") + image + L"' source='" + std::to_wstring(left) + L",0," + std::to_wstring(right) +
         L"," + std::to_wstring(height) + L"'";
}

}  // namespace

DUI_BEGIN_MESSAGE_MAP(MgLauncherWnd, LauncherWndBase)
DUI_ON_CLICK_CTRNAME(L"closebtn", OnCloseClick)
DUI_ON_CLICK_CTRNAME(L"retrybtn", OnRetryClick)
DUI_ON_CLICK_CTRNAME(L"directPlayBtn", OnDirectPlayClick)
DUI_END_MESSAGE_MAP()

MgLauncherWnd::MgLauncherWnd(LauncherWndHost* host) : LauncherWndBase(host) { ignoreSystemClose_ = true; }

bool MgLauncherWnd::CreateWnd(std::shared_ptr<WndConfig> config) {
  // The base takes the configuration before wndVisible() and title() are read. The window is
  // visible from creation only when the configuration asks for it, and the result tells whether a
  // window exists.
  LauncherWndBase::CreateWnd(std::move(config));
  const DWORD style = wndVisible() != 0 ? kWindowStyle | WS_VISIBLE : kWindowStyle;
  Create(nullptr, title().c_str(), style, WS_EX_LEFT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT);
  return IsWindow(m_hWnd) != FALSE;
}

void MgLauncherWnd::InitWindow() {
  LauncherWndBase::InitWindow();
  host().BindInstanceWnd(m_hWnd, kActivateMessage, kCommandLineMessage);
}

LRESULT MgLauncherWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  return HandleLauncherMessage(uMsg, wParam, lParam, bHandled);
}

void MgLauncherWnd::OnReadyToStart() { host().StartProgram(); }

// A refused link shows the exit notice; a successful one only marks the launcher ready.
void MgLauncherWnd::OnHallConnect(const bool& ok) {
  ready_ = ok;
  if (!ok) ShowExitNotice(L"disconnect", L"Warning");
}

// Any loss clears ready_ and stops the start polling. The notice is shown only when wasConnected
// is false.
void MgLauncherWnd::OnHallDisconnect(const bool& wasConnected) {
  ready_ = false;
  StopStartPoll();
  if (!wasConnected) ShowExitNotice(L"disconnect", L"Warning");
}

void MgLauncherWnd::OnWindowInit() {
  LauncherWndBase::OnWindowInit();
  PlaceButton(L"servicebtn", wndConfig().wnd_btn_service_rc, L"img_main_btn_service");
  PlaceButton(L"joinbtn", wndConfig().wnd_btn_joinqq_rc, L"img_main_btn_joinqq");
}

void MgLauncherWnd::PlaceButton(const wchar_t* name, const RECT& rect, const wchar_t* image) {
  DuiLib::CControlUI* control = m_pm.FindControl(name);
  if (!control) return;
  control->SetPos(rect);
  // A skin may make the control another kind, which has no pictures to set.
  auto* button = dynamic_cast<DuiLib::CButtonUI*>(control);
  if (!button) return;
  // Normal uses the strip's first button width, while hot and pushed share the second: an 80 x 30
  // button reads 0..80 and 80..160.
  const LONG width = rect.right - rect.left;
  const LONG height = rect.bottom - rect.top;
  button->SetNormalImage(ImageSource(image, 0, width, height).c_str());
  const std::wstring active = ImageSource(image, width, 2 * width, height);
  button->SetHotImage(active.c_str());
  button->SetPushedImage(active.c_str());
}

void MgLauncherWnd::OnCloseClick(DuiLib::TNotifyUI& /*msg*/) { host().ReportQuitAndExit(true, true); }

void MgLauncherWnd::OnRetryClick(DuiLib::TNotifyUI& /*msg*/) {
  // Retry refreshes the window with 0 and asks the host to start again.
  PostRefresh(0);
  host().StartProgram();
}

void MgLauncherWnd::OnDirectPlayClick(DuiLib::TNotifyUI& /*msg*/) { host().StartGame(); }

}  // namespace GAMELAUNCHER
