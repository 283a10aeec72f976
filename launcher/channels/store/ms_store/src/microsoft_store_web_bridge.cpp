/*
 * Passes the store page to the process's browser host, converting the UTF-8 address to wide text
 * and handing both callbacks on unchanged; the host's result is ignored.
 */
#include "channels/store/ms_store/microsoft_store_web_bridge.h"

#include <utility>

#include "support/text/text_conversion.h"

namespace GAMELAUNCHER {

MicrosoftStoreWebBridge& MicrosoftStoreWebBridge::GetInstance() {
  // A function-local static, built on the first call over the host's own instance; C++ makes that
  // first construction safe across threads.
  static MicrosoftStoreWebBridge bridge(BrowserHost::GetInstance());
  return bridge;
}

bool MicrosoftStoreWebBridge::OpenLoginWnd(const std::string& url, HostLoginCallback login,
                                           HostCookieCallback cookie) {
  host_.OpenLoginWnd(Utf8ToWide(url), std::move(login), std::move(cookie));
  return true;
}

}  // namespace GAMELAUNCHER
