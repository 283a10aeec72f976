/*
 * Shows the login page in the browser control and reports each completed document to its frame,
 * which re-places it and asks the finder for a login code.
 */
#include "ie_login_page_wnd.h"

#include <optional>

#include "channels/shared/web_login/ie_login_wnd.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

DuiLib::LPCTSTR IeLoginPageWnd::GetWindowClassName() const { return frame_.GetWindowClassName(); }

void IeLoginPageWnd::InitWindow() {
  auto* browser = dynamic_cast<DuiLib::CWebBrowserUI*>(m_pm.FindControl(L"ActiveXIE"));
  if (browser == nullptr) return;
  browser->SetDelayCreate(false);
  browser->SetWebBrowserEventHandler(this);
  browser->Navigate2(url_.c_str());
}

void IeLoginPageWnd::OnFinalMessage(HWND hWnd) {
  DuiLib::WindowImplBase::OnFinalMessage(hWnd);
  // Its frame released it once it was created, so it deletes itself.
  delete this;
}

void IeLoginPageWnd::DocumentComplete(DuiLib::CWebBrowserUI* /*browser*/, DuiLib::LPCTSTR url) {
  PostMessageW(frame_.GetHWND(), kIeLoginPageCompleted, 0, 0);
  if (!frame_.findCode_) return;
  // A null address is asked as an empty text.
  std::optional<std::string> code = frame_.findCode_(WideToUtf8(url != nullptr ? url : L""));
  if (code) frame_.OnLandingCode(std::move(*code));
}

}  // namespace GAMELAUNCHER
