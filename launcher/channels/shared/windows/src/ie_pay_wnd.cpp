#include "channels/shared/windows/ie_pay_wnd.h"

#include "support/shell/url_opening.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kPayWndStyle = WS_POPUPWINDOW | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_DLGFRAME;
constexpr int kPayWndWidth = 600;
constexpr int kPayWndHeight = 458;

}  // namespace

void ChannelIEBrowserWnd::ShowPayWnd(HWND owner, const std::wstring& url) {
  url_ = url;
  // Without the game's window nothing else keeps it above the game.
  const DWORD exStyle = owner == nullptr ? WS_EX_TOPMOST : 0;
  Create(owner, L"PayInfo Wnd", kPayWndStyle, exStyle, 0, 0, kPayWndWidth, kPayWndHeight);
  CenterWindow();
  ShowWindow(true, true);
}

void ChannelIEBrowserWnd::InitWindow() {
  WndBase::InitWindow();
  auto* browser = dynamic_cast<DuiLib::CWebBrowserUI*>(m_pm.FindControl(L"ActiveXIE"));
  if (browser == nullptr) return;
  browser->SetWebBrowserEventHandler(this);
  // A page from the game never becomes a local file or program.
  if (IsWebAddress(WideToUtf8(url_))) browser->Navigate2(url_.c_str());
}

void ChannelIEBrowserWnd::OnFinalMessage(HWND hWnd) {
  WndBase::OnFinalMessage(hWnd);
  delete this;
}

LRESULT ChannelIEBrowserWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, BOOL& bHandled) {
  WndBase::HandleCustomMessage(uMsg, wParam, lParam, bHandled);
  return 0;
}

}  // namespace GAMELAUNCHER
