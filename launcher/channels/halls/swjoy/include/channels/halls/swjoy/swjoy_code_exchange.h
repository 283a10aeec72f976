// The Swjoy login's second half: the game's own server (main_domain) takes the OAuth2 code the
// page handed over and answers with the partner's login data and the player's account:
//   {"code":1,"data":{...,"loginResultJson":{"logininfo":{"account":"..."}}}}
// A missing "code", or one that is not a whole number, does not stop the exchange.
//
// Threads: any; the exchange blocks its caller for at most the timeout.
#pragma once

#include <string>

#include "core/base/config/game_config.h"

namespace GAMELAUNCHER {

struct SwjoyLoginData {
  bool ok = false;
  std::string swMsg;      // the compact text of "data", kept also when the account is missing
  std::string swAccount;  // "data"."loginResultJson"."logininfo"."account"
};

// main_domain + "?server_id=1&op_id=..&game_id=..&code=..", each value percent-encoded.
std::string SwjoyExchangeUrl(const GameConfig& config, const std::string& code);

// What the reply says.
SwjoyLoginData ReadSwjoyExchangeReply(const std::string& reply);

// GETs the address within timeoutSeconds and reads the reply; the reply is logged with its
// secrets masked, whatever the outcome.
SwjoyLoginData ExchangeSwjoyCode(const std::string& url, int timeoutSeconds);

}  // namespace GAMELAUNCHER
