/*
 * Hosts the login page in an embedded browser control and checks every finished page load. When a
 * loaded address is the login redirect, the code taken from it goes to the owner's callback.
 * InitWindow attaches the event handler before navigating, so the first load is seen too.
 */
#include "channels/halls/swjoy/sw_login_ie_wnd.h"

#include <optional>

#include "channels/halls/swjoy/swjoy_redirect.h"
#include "support/log/launcher_log.h"
#include "support/shell/url_opening.h"
#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

void SWLoginEventHandler::DocumentComplete(DuiLib::CWebBrowserUI* /*browser*/, DuiLib::LPCTSTR url) {
  // Posted before the code check, so the owner places and shows the page window after every load,
  // not only the one that carries a code.
  PostMessageW(ownerWnd_, kLoginPageCompleteMessage, 0, 0);
  const std::string address = WideToUtf8(url != nullptr ? url : L"");
  WriteLog(L"[swgame hall DocumentComplete] from web login(%s) ", Utf8ToWide(MaskedSwjoyAddress(address)).c_str());
  std::optional<std::string> code = SwjoyRedirectCode(address);
  if (code && onCode_) onCode_(std::move(*code));
}

void SWLoginIEWnd::InitWindow() {
  auto* browser = dynamic_cast<DuiLib::CWebBrowserUI*>(m_pm.FindControl(L"ActiveXIE"));
  if (browser == nullptr) return;
  browser->SetDelayCreate(false);
  browser->SetWebBrowserEventHandler(&events_);
  // Any address that is not a web address leaves the control blank.
  if (IsWebAddress(WideToUtf8(url_))) browser->Navigate2(url_.c_str());
}

}  // namespace GAMELAUNCHER
