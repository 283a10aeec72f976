// What the account-union service's replies mean: the user-types reply decides between a report to
// the game and the binding window; the bind and upgrade replies give the result the window shows
// or reports. Request codes are HttpClient's (0: a reply arrived).
#pragma once

#include <string>

namespace GAMELAUNCHER {

struct BindResult {
  int code = 0;
  std::string text;
};

enum class BindWindowMode { kNone, kBind, kUpgrade };

struct UserTypesOutcome {
  BindWindowMode window = BindWindowMode::kNone;
  BindResult report;  // for the game, when no window opens
};

UserTypesOutcome ReadUserTypesReply(int requestCode, const std::string& reply);
// (0, "esdk_user_id" of the decoded "esdk_ticket") on success.
BindResult ReadBindReply(int requestCode, const std::string& reply);
// (0, "vtv_account") on success.
BindResult ReadUpgradeReply(int requestCode, const std::string& reply);

// Standard base64, CR and LF skipped, ending at "=" or at any other byte outside the alphabet.
std::string DecodeEsdkTicket(const std::string& text);

}  // namespace GAMELAUNCHER
