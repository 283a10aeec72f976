#include "gf_pay_ie_wnd.h"

#include "support/shell/url_opening.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {
namespace {

constexpr DWORD kPayWndStyle = WS_VISIBLE | WS_OVERLAPPEDWINDOW;
constexpr int kPayWndWidth = 700;
constexpr int kPayWndHeight = 500;

}  // namespace

void GFPayIEWnd::Open(HWND owner, const std::string& url) {
  // The window deletes itself when it closes.
  auto* window = new GFPayIEWnd(url);
  window->Create(owner, L"IEMainWnd", kPayWndStyle, 0, 0, 0, kPayWndWidth, kPayWndHeight);
  window->CenterWindow();
}

void GFPayIEWnd::InitWindow() {
  auto* browser = dynamic_cast<DuiLib::CWebBrowserUI*>(m_pm.FindControl(L"ActiveXIE"));
  // A page from the game never becomes a local file or program.
  if (browser != nullptr && IsWebAddress(url_)) browser->Navigate2(Utf8ToWide(url_).c_str());
}

void GFPayIEWnd::OnFinalMessage(HWND hWnd) {
  DuiLib::WindowImplBase::OnFinalMessage(hWnd);
  delete this;
}

}  // namespace GAMELAUNCHER
