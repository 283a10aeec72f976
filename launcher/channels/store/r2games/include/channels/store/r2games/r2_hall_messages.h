// The JSON texts of the R2Games link: the launcher's requests and reply, and what it reads of the
// hall's notices. Every request carries "action", "version" 1 and the hall's "action_id".
#pragma once

#include <optional>
#include <string>

namespace GAMELAUNCHER {

// {"action", "version", "action_id"} in the compact form.
std::string R2ActionRequest(const std::string& action, const std::string& actionId);
// "login_report" with "login_status" 0 when the game's text is exactly "0", else 1.
std::string R2LoginReport(const std::string& actionId, const std::string& gameStatus);
// "open_window" with the page address as the game gave it.
std::string R2OpenWindowRequest(const std::string& actionId, const std::string& url);
// "pay": the game's object with the common members and "is_sub" 0 over its own, in the styled
// form with every TAB and line feed taken out (a TAB would end the frame). Nothing when the game's
// text is not a JSON object.
std::optional<std::string> R2PayRequest(const std::string& actionId, const std::string& gameParams);
// The answer to "passive_close_game": code 0 when the game has a window to close, else 1.
std::string R2PassiveCloseReply(const std::string& actionId, bool gameHasWindow);

struct R2HallNotice {
  std::string name;        // "return_action", else "action", when a string; else ""
  int code = 0;            // "code" when an integer
  std::string loginParam;  // "data"."login_param" when a string
};

// Nothing when the text is not a JSON object.
std::optional<R2HallNotice> ReadR2HallNotice(const std::string& text);
// The player's "uid" in the login text, when it is a JSON object with a string uid; else "".
std::string R2LoginUid(const std::string& loginParam);

// What a log may show of a text of the link: the login text, and every member naming a secret,
// as ***.
std::string MaskedR2Text(const std::string& text);

}  // namespace GAMELAUNCHER
