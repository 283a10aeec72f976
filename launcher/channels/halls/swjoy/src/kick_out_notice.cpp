/*
 * Builds a localized notice asking the player to restart because the user token is invalid, and
 * shows it as a modal box over the main window; closing it closes the game and exits the launcher.
 */
#include "channels/halls/swjoy/kick_out_notice.h"

#include <string>

#include "core/app/app/app_services.h"
#include "core/app/windows/language_text.h"

namespace GAMELAUNCHER {

void ShowKickOutNotice(AppServices& host) {
  const std::wstring content =
      LanguageText(L"Please restart the game.") + LanguageText(L"cause:") + LanguageText(L"invalid user token");
  // Whichever way the box is closed, the callback closes the game before exiting the app, so the
  // launcher never outlives a kicked session.
  MsgBoxCallback closed = [&host](std::wstring, std::wstring, std::wstring&, int) {
    host.CloseGame(true);
    host.ExitApp(true, true);
    return 0;
  };
  host.ShowMsgBox(LanguageText(L"Notice"), content, LanguageText(L"OK"), L"", host.GetMainWnd(), L"XML_MSGBOX",
                  std::move(closed), 0);
}

}  // namespace GAMELAUNCHER
