/*
 * Shows the box through the host's modal message box, with its texts passed through LanguageText
 * and the main window as parent.
 */
#include "channels/shared/web_login/login_failed_box.h"

#include "core/app/app/app_services.h"
#include "core/app/windows/language_text.h"

namespace GAMELAUNCHER {

void ShowLoginFailedBox(AppServices& host) {
  host.ShowModalMsgBox(LanguageText(L"警告"), LanguageText(L"账号登录失败..."), LanguageText(L"OK"), L"",
                       host.GetMainWnd(), L"XML_MSGBOX", MsgBoxCallback(), 0, false);
}

}  // namespace GAMELAUNCHER
